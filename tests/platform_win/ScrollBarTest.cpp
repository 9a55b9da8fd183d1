/*
 * Tests the standard scroll bar of the headless display. They check how SetScrollInfo clamps
 * values and shows or hides the bar, which scroll codes presses, drags and held arrows send, what
 * a message filter hook sees of the tracking loop, and how ScrollWindowEx moves pixels and
 * invalidates. The fixture starts each test on the virtual clock, already advanced. MakeScrolled
 * builds the common scrolled window, and Codes reads back the scroll codes of the logged
 * WM_VSCROLL messages.
 */
#include "WindowTestSupport.h"
#include "platform/win/gdi/Primitives.h"

namespace {

class ScrollBarTest : public TWindowFixture {
protected:
  void SetUp() override
  {
    TWindowFixture::SetUp();
    THeadlessDisplay::UseVirtualClock();
    THeadlessDisplay::Advance(10000);
  }
  // A 200 x 100 window with a vertical bar over 0..99, ten to a page.
  HWND MakeScrolled()
  {
    HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 200, 100);
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = 99;
    si.nPage = 10;
    si.nPos = 0;
    SetScrollInfo(w, SB_VERT, &si, TRUE);
    // Pumps and drains the log, so each test sees only the messages its own actions cause.
    Pump();
    Take();
    return w;
  }
  std::vector<WORD> Codes()
  {
    std::vector<WORD> codes;
    for (auto& r : Take({WM_VSCROLL}))
      codes.push_back(LOWORD(r.W));
    return codes;
  }
};

TEST_F(ScrollBarTest, TheBarShowsOnlyWhenThereIsSomethingToScrollAndKeepsItsValuesInRange)
{
  HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 200, 100);
  SCROLLINFO si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMin = 0;
  si.nMax = 99;
  si.nPage = 50;
  si.nPos = 80;
  // nPos 80 is clamped to nMax - nPage + 1 = 99 - 50 + 1 = 50.
  EXPECT_EQ(SetScrollInfo(w, SB_VERT, &si, TRUE), 50);  // the page must still fit
  TRect client;
  GetClientRect(w, &client);
  // The vertical bar takes 16 of the 200 pixels of width.
  EXPECT_EQ(client.Width(), 184);
  si.fMask = SIF_PAGE;
  // A page of 100 covers the whole range 0..99, so nothing can scroll and the bar is removed.
  si.nPage = 100;
  SetScrollInfo(w, SB_VERT, &si, TRUE);
  GetClientRect(w, &client);
  EXPECT_EQ(client.Width(), 200);
  EXPECT_FALSE(GetWindowLongPtr(w, GWL_STYLE) & WS_VSCROLL);
  // SIF_DISABLENOSCROLL keeps WS_VSCROLL set instead of removing the bar.
  si.fMask = SIF_PAGE | SIF_DISABLENOSCROLL;
  SetScrollInfo(w, SB_VERT, &si, TRUE);
  EXPECT_TRUE(GetWindowLongPtr(w, GWL_STYLE) & WS_VSCROLL);
  SCROLLINFO out;
  out.fMask = SIF_ALL;
  ASSERT_TRUE(GetScrollInfo(w, SB_VERT, &out));
  EXPECT_EQ(out.nMax, 99);
  EXPECT_EQ(out.nPage, 100u);
  // With the page covering the range, the position falls back to 0.
  EXPECT_EQ(out.nPos, 0);
  // Returns the previous position, 0, even though the window has no horizontal bar.
  EXPECT_EQ(SetScrollPos(w, SB_HORZ, 5, FALSE), 0);
  EXPECT_EQ(GetScrollPos(w, SB_HORZ), 5);
}

TEST_F(ScrollBarTest, PressesOnTheBarSendItsScrollCodes)
{
  struct TCase {
    const char* What;
    TPoint Press;
    int DragBy;
    std::vector<WORD> Codes;
  } cases[] = {
      {"down arrow", {192, 90}, 0, {SB_LINEDOWN, SB_ENDSCROLL}},
      {"up arrow", {192, 5}, 0, {SB_LINEUP, SB_ENDSCROLL}},
      {"below the thumb", {192, 60}, 0, {SB_PAGEDOWN, SB_ENDSCROLL}},
      {"thumb dragged", {192, 20}, 30, {SB_THUMBTRACK, SB_THUMBPOSITION, SB_ENDSCROLL}},
  };
  for (auto& c : cases) {
    HWND w = MakeScrolled();
    int tracked = -1;
    On(WM_VSCROLL, [&](HWND h, UINT, WPARAM wp, LPARAM, LRESULT&) {
      if (LOWORD(wp) == SB_THUMBTRACK) {
        SCROLLINFO si;
        si.fMask = SIF_TRACKPOS;
        GetScrollInfo(h, SB_VERT, &si);
        tracked = si.nTrackPos;
        // While tracking, the high word of wParam and SIF_TRACKPOS must agree.
        EXPECT_EQ(HIWORD(wp), si.nTrackPos);
      }
      return true;
    });
    THeadlessDisplay::Advance(1000);
    Display->MoveMouse(c.Press.x, c.Press.y);
    Display->Press();
    if (c.DragBy)
      Display->MoveMouse(c.Press.x, c.Press.y + c.DragBy);
    Display->Release();
    Pump();
    EXPECT_EQ(Codes(), c.Codes) << c.What;
    if (c.DragBy) {
      EXPECT_EQ(tracked, 45) << "30 of the 60 free pixels: half of the 90 positions";
    }
    EXPECT_EQ(GetCapture(), nullptr);
    DestroyWindow(w);
  }
}

// A thumb pressed and let go without a move reports where it stands, not
// where an earlier drag left the track position.
TEST_F(ScrollBarTest, AThumbPressedWithoutAMoveReportsItsOwnPosition)
{
  HWND w = MakeScrolled();
  Display->MoveMouse(192, 20);
  Display->Press();
  Display->MoveMouse(192, 50);
  Display->Release();
  Pump();
  // The window moves the thumb itself, so the track position left by the drag no longer matches
  // the real one.
  SetScrollPos(w, SB_VERT, 30, TRUE);  // the window kept its own position
  Pump();
  Take();
  std::vector<int> reported;
  On(WM_VSCROLL, [&](HWND h, UINT, WPARAM wp, LPARAM, LRESULT&) {
    if (LOWORD(wp) == SB_THUMBPOSITION) {
      SCROLLINFO si;
      si.fMask = SIF_TRACKPOS;
      GetScrollInfo(h, SB_VERT, &si);
      reported = {HIWORD(wp), si.nTrackPos};
    }
    return true;
  });
  Display->MoveMouse(192, 40);  // on the thumb at 30: pixels 36..44
  Display->Press();
  Display->Release();
  Pump();
  EXPECT_EQ(reported, (std::vector<int>{30, 30}));
  DestroyWindow(w);
}

// A message filter hook sees the messages of the tracking loop with
// MSGF_SCROLLBAR; a move it eats does not move the thumb.
std::vector<std::pair<int, UINT>> gScrollFiltered;
LRESULT EatMoves(int code, WPARAM w, LPARAM l)
{
  const MSG* msg = reinterpret_cast<const MSG*>(l);
  gScrollFiltered.emplace_back(code, msg->message);
  // Eats mouse moves inside the scroll bar's tracking loop and passes every other message on.
  if (code == MSGF_SCROLLBAR && msg->message == WM_MOUSEMOVE)
    return 1;
  return CallNextHookEx(nullptr, code, w, l);
}

TEST_F(ScrollBarTest, AMessageFilterHookSeesTheTrackingLoopAndMayEatAMove)
{
  HWND w = MakeScrolled();
  gScrollFiltered.clear();
  HHOOK hook = SetWindowsHookEx(WH_MSGFILTER, EatMoves, nullptr, GetCurrentThreadId());
  ASSERT_NE(hook, nullptr);
  Display->MoveMouse(192, 20);
  Display->Press();
  Display->MoveMouse(192, 50);
  Display->Release();
  Pump();
  EXPECT_TRUE(UnhookWindowsHookEx(hook));
  // No SB_THUMBTRACK is sent: the eaten move never reached the bar, so only the release reports a
  // position.
  EXPECT_EQ(Codes(), (std::vector<WORD>{SB_THUMBPOSITION, SB_ENDSCROLL}));
  EXPECT_EQ(gScrollFiltered, (std::vector<std::pair<int, UINT>>{{MSGF_SCROLLBAR, WM_MOUSEMOVE},
                                                                {MSGF_SCROLLBAR, WM_LBUTTONUP}}));
  EXPECT_EQ(GetCapture(), nullptr);
  DestroyWindow(w);
}

TEST_F(ScrollBarTest, AnArrowHeldDownRepeats)
{
  MakeScrolled();
  Display->MoveMouse(192, 90);
  Display->Press();
  int step = 0;
  Display->SetIdleScript([&] {
    // Each idle call does one step: two clock advances, then the release, then false.
    switch (step++) {
      case 0: THeadlessDisplay::Advance(350); return true;
      case 1: THeadlessDisplay::Advance(50); return true;
      case 2: Display->Release(); return true;
      default: return false;
    }
  });
  Pump();
  Display->SetIdleScript(nullptr);
  // Three line-downs: one for the press, then one after each of the 350 ms and 50 ms advances.
  EXPECT_EQ(Codes(), (std::vector<WORD>{SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_ENDSCROLL}));
}

TEST_F(ScrollBarTest, ScrollingMovesThePixelsAndInvalidatesWhatItUncovers)
{
  HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  On(WM_PAINT, [&](HWND h, UINT, WPARAM, LPARAM, LRESULT&) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0)), blue = CreateSolidBrush(RGB(0, 0, 255));
    TRect top(0, 0, 100, 50), bottom(0, 50, 100, 100);
    FillRect(dc, &top, red);
    FillRect(dc, &bottom, blue);
    DeleteObject(red);
    DeleteObject(blue);
    EndPaint(h, &ps);
    return true;
  });
  Pump();
  // Clears the handlers, so no later repaint redraws over the pixels the scroll moved.
  Handlers.clear();
  TRect updated;
  // Scrolling up by 30 uncovers the bottom rows 70..100, which SW_INVALIDATE adds to the update
  // region.
  EXPECT_EQ(ScrollWindowEx(w, 0, -30, nullptr, nullptr, nullptr, &updated, SW_INVALIDATE), SIMPLEREGION);
  EXPECT_EQ(updated, TRect(0, 70, 100, 100));
  EXPECT_EQ(Display->Pixel(w, 10, 10), 0xFF0000u);
  // Row 25 now shows what was at row 55, in the blue half, moved up by 30.
  EXPECT_EQ(Display->Pixel(w, 10, 25), 0x0000FFu);
  TRect pending;
  EXPECT_TRUE(GetUpdateRect(w, &pending, FALSE));
  EXPECT_EQ(pending, updated);
}

}  // namespace
