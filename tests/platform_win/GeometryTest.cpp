// Both umbrellas together, as most of the system includes them.
#include "platform/base/base.h"
#include "platform/win/win.h"

#include "WindowTestSupport.h"

namespace {

// Adds nothing to TWindowFixture; it only groups the window geometry tests under one name.
class GeometryTest : public TWindowFixture {};

TEST_F(GeometryTest, WindowFromPointSkipsHiddenTransparentAndClickThroughWindows)
{
  // Screen layout: below and clickThrough both cover 0..300 on each axis, and panel sits at screen
  // 10..210, so a child placed at panel coordinates (x, y) lies at screen (x+10, y+10).
  HWND below = Make(WS_POPUP | WS_VISIBLE, 0, 0, 300, 300);
  HWND clickThrough = Make(WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, nullptr, WS_EX_LAYERED | WS_EX_TRANSPARENT);
  HWND panel = Make(WS_CHILD | WS_VISIBLE, 10, 10, 200, 200, below);
  HWND hidden = Make(WS_CHILD, 20, 20, 50, 50, panel);
  HWND glass = Make(WS_CHILD | WS_VISIBLE, 100, 20, 50, 50, panel);
  HWND under = Make(WS_CHILD | WS_VISIBLE, 100, 20, 50, 50, panel);
  HWND disabled = Make(WS_CHILD | WS_VISIBLE | WS_DISABLED, 20, 100, 50, 50, panel);
  // Only glass's hit test is answered here, with HTTRANSPARENT; glass and under share one
  // rectangle, so a point inside it has to fall through to under.
  On(WM_NCHITTEST, [&](HWND h, UINT, WPARAM, LPARAM, LRESULT& r) {
    if (h != glass)
      return false;
    r = HTTRANSPARENT;
    return true;
  });
  // Screen points: (40,40) lies in hidden (screen 30..80), (120,40) in both glass and under
  // (110..160 by 30..80), (40,120) in disabled (30..80 by 110..160), and (5,5) inside clickThrough
  // but outside panel, which starts at 10.
  struct TCase {
    TPoint Pt;
    HWND Expected;
  } cases[] = {
      {{40, 40}, panel},        // the hidden child does not count
      {{120, 40}, under},       // the transparent one lets the one below answer
      {{40, 120}, panel},       // a disabled child gives way to its parent
      {{5, 5}, below},          // under the click-through window
      {{400, 400}, nullptr},    // nothing there
  };
  for (auto& c : cases)
    EXPECT_EQ(WindowFromPoint(c.Pt), c.Expected) << c.Pt.x << "," << c.Pt.y;
  (void)hidden;
  (void)disabled;
  (void)clickThrough;
  // Here the point is in panel's client coordinates: (30,30) falls in hidden (20..70), which
  // CWP_ALL returns and CWP_SKIPINVISIBLE passes over for panel itself; x 500 is past panel's
  // 200-pixel width, which gives nullptr.
  EXPECT_EQ(ChildWindowFromPointEx(panel, TPoint(30, 30), CWP_ALL), hidden);
  EXPECT_EQ(ChildWindowFromPointEx(panel, TPoint(30, 30), CWP_SKIPINVISIBLE), panel);
  EXPECT_EQ(ChildWindowFromPointEx(panel, TPoint(500, 30), CWP_ALL), nullptr);
}

TEST_F(GeometryTest, SetWindowPosSendsChangingThenChangedWithMoveAndSize)
{
  HWND w = Make(WS_POPUP | WS_VISIBLE | WS_BORDER, 10, 10, 100, 100);
  // Drops the creation messages so that the log starts at SetWindowPos.
  Take();
  On(WM_WINDOWPOSCHANGING, [&](HWND, UINT, WPARAM, LPARAM l, LRESULT&) {
    // The width written here replaces the 120 asked for, so the window ends up 150 wide, spanning
    // 20..170.
    reinterpret_cast<WINDOWPOS*>(l)->cx = 150;  // the window may change its mind
    return true;
  });
  SetWindowPos(w, nullptr, 20, 30, 120, 80, SWP_NOZORDER | SWP_NOACTIVATE);
  auto log = Take({WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE});
  ASSERT_EQ(Names(log), "WM_WINDOWPOSCHANGING WM_WINDOWPOSCHANGED WM_SIZE WM_MOVE");
  // 150 by 80, less one border pixel on each side, gives a client area of 148 by 78.
  EXPECT_EQ(LOWORD(log[2].L), 148);  // client width inside the one-pixel border
  EXPECT_EQ(HIWORD(log[2].L), 78);
  // The client origin on screen is 20 + 1 = 21, one border pixel in from the window's left edge.
  EXPECT_EQ(GET_X_LPARAM(log[3].L), 21);
  TRect r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r, TRect(20, 30, 170, 110));
  // Moving alone sends no WM_SIZE.
  MoveWindow(w, 0, 0, 150, 80, TRUE);
  // 150 by 80 is the size the window already has, so only its position changes.
  EXPECT_EQ(Names(Take({WM_SIZE, WM_MOVE})), "WM_MOVE");
}

TEST_F(GeometryTest, FramesShapeTheClientAreaAndItsHitTest)
{
  // Client is where the client area lies inside a 200 by 100 window, so each inset is a frame
  // width: 1 for WS_BORDER, 4 for WS_THICKFRAME, 2 for WS_EX_CLIENTEDGE, a top of 23 (19 of
  // caption over a 4-pixel frame), and 16 taken from the right by WS_VSCROLL.
  struct TCase {
    DWORD Style;
    DWORD Ex;
    TRect Client;  // in window coordinates
  } cases[] = {
      {WS_POPUP, 0, {0, 0, 200, 100}},
      {WS_POPUP | WS_BORDER, 0, {1, 1, 199, 99}},
      {WS_POPUP | WS_THICKFRAME, 0, {4, 4, 196, 96}},
      {WS_OVERLAPPED | WS_THICKFRAME, 0, {4, 23, 196, 96}},
      {WS_POPUP | WS_CAPTION, WS_EX_TOOLWINDOW, {3, 19, 197, 97}},
      {WS_POPUP, WS_EX_CLIENTEDGE, {2, 2, 198, 98}},
      {WS_POPUP | WS_VSCROLL, 0, {0, 0, 184, 100}},
  };
  for (auto& c : cases) {
    HWND w = Make(c.Style | WS_VISIBLE, 100, 100, 200, 100, nullptr, c.Ex);
    TRect client;
    GetClientRect(w, &client);
    TPoint origin;
    ClientToScreen(w, &origin);
    // Every window is made at (100,100), so subtracting 100 from the client's screen origin gives
    // window coordinates; WS_BORDER, for example, puts the origin at (101,101), which yields
    // (1,1,199,99).
    TRect inWindow(origin.x - 100, origin.y - 100, origin.x - 100 + client.Width(), origin.y - 100 + client.Height());
    EXPECT_EQ(inWindow, c.Client) << std::hex << c.Style << " " << c.Ex;
    TRect adjusted = c.Client;
    AdjustWindowRectEx(&adjusted, c.Style, FALSE, c.Ex);
    // WS_OVERLAPPED is zero, so the one case without WS_POPUP is skipped; for each of the others,
    // growing Client by its frame must give back the whole 200 by 100 window.
    if (c.Style & (WS_POPUP | WS_CHILD)) {
      EXPECT_EQ(adjusted, TRect(0, 0, 200, 100)) << std::hex << c.Style;
    }
    DestroyWindow(w);
  }
  // This window covers screen 100..300 by 100..200, with a 4-pixel sizing frame and the caption
  // just inside it.
  HWND w = Make(WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU, 100, 100, 200, 100);
  struct THit {
    TPoint Pt;
    LRESULT Hit;
  } hits[] = {{{150, 150}, HTCLIENT}, {{150, 110}, HTCAPTION}, {{101, 150}, HTLEFT},
              {{298, 198}, HTBOTTOMRIGHT}, {{150, 101}, HTTOP}, {{290, 112}, HTCLOSE}, {{50, 50}, HTNOWHERE}};
  // Points are screen coordinates packed into lParam: (150,110) is in the caption band, (101,150)
  // and (150,101) are in the left and top frame, (298,198) is the bottom-right corner, (290,112)
  // is near the caption's right end where the close button sits, and (50,50) is outside the
  // window.
  for (auto& h : hits)
    EXPECT_EQ(SendMessage(w, WM_NCHITTEST, 0, MAKELPARAM(h.Pt.x, h.Pt.y)), h.Hit) << h.Pt.x << "," << h.Pt.y;
}

TEST_F(GeometryTest, CustomHitCodesRouteToNonClientMessagesAndTheCursorMessage)
{
  // The virtual clock, moved well ahead, keeps both clicks clear of any earlier one, so the second
  // click makes a double click.
  THeadlessDisplay::UseVirtualClock();
  THeadlessDisplay::Advance(5000);
  HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  On(WM_NCHITTEST, [](HWND, UINT, WPARAM, LPARAM, LRESULT& r) {
    // 2001 is no standard hit code; the test checks that it is carried through unchanged.
    r = 2001;
    return true;
  });
  Take();
  Display->Click(50, 50);
  Display->Click(50, 50);
  Pump();
  // A hit other than HTCLIENT turns both clicks into nonclient messages, so neither WM_MOUSEMOVE
  // nor WM_LBUTTONDOWN appears in the expected log.
  auto log = Take({WM_NCMOUSEMOVE, WM_NCLBUTTONDOWN, WM_NCLBUTTONDBLCLK, WM_SETCURSOR, WM_MOUSEMOVE, WM_LBUTTONDOWN});
  EXPECT_EQ(Names(log), "WM_SETCURSOR WM_NCMOUSEMOVE WM_SETCURSOR WM_NCLBUTTONDOWN WM_SETCURSOR WM_SETCURSOR "
                        "WM_NCLBUTTONDBLCLK WM_SETCURSOR");
  // WM_SETCURSOR carries the hit code in the low word of lParam, and the nonclient messages carry
  // it in wParam.
  for (auto& r : log)
    EXPECT_EQ(r.Msg == WM_SETCURSOR ? LRESULT(LOWORD(std::uintptr_t(r.L))) : LRESULT(r.W), 2001);
  (void)w;
}

TEST_F(GeometryTest, ShowWindowMinimisesMaximisesAndRestores)
{
  HWND w = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300, 200);
  ShowWindow(w, SW_MAXIMIZE);
  EXPECT_TRUE(IsZoomed(w));
  TRect r;
  GetWindowRect(w, &r);
  TRect work;
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  // The sizing frame is the 4 pixels seen in the frame test, which is why the maximised rectangle
  // overhangs the work area by 4 on every side.
  EXPECT_EQ(r, TRect(work.Left - 4, work.Top - 4, work.Right + 4, work.Bottom + 4));
  ShowWindow(w, SW_RESTORE);
  GetWindowRect(w, &r);
  // Restoring returns the window to the rectangle it was created with: (50,50), 300 by 200.
  EXPECT_EQ(r, TRect(50, 50, 350, 250));
  ShowWindow(w, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(w));
  // The last WM_SIZE logged carries SIZE_MINIMIZED in wParam.
  EXPECT_EQ(Take({WM_SIZE}).back().W, SIZE_MINIMIZED);
  ShowWindow(w, SW_RESTORE);
  EXPECT_FALSE(IsIconic(w));
  // ShowWindow answers whether the window was visible before the call.
  EXPECT_TRUE(ShowWindow(w, SW_HIDE));
  EXPECT_FALSE(ShowWindow(w, SW_HIDE));  // already hidden
}

TEST_F(GeometryTest, ThePlacementKeepsItsPositionsAndTheMaximisedRestore)
{
  HWND w = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300, 200);
  WINDOWPLACEMENT p;
  ASSERT_TRUE(GetWindowPlacement(w, &p));
  // (-1,-1) is what the placement reports while no minimised position has been set.
  EXPECT_EQ(p.ptMinPosition, TPoint(-1, -1));

  p.ptMinPosition = TPoint(5, 600);
  // The normal rectangle is taken at once, even though the minimised position is not; it is
  // checked once the window has been restored.
  p.rcNormalPosition = TRect(60, 70, 260, 220);
  p.showCmd = SW_SHOWNORMAL;
  ASSERT_TRUE(SetWindowPlacement(w, &p));
  GetWindowPlacement(w, &p);
  EXPECT_EQ(p.ptMinPosition, TPoint(-1, -1));  // without the flag it is not taken

  // With WPF_SETMINPOSITION set, the minimised position is taken and kept together with the
  // minimised state.
  p.flags = WPF_SETMINPOSITION;
  p.ptMinPosition = TPoint(5, 600);
  p.showCmd = SW_SHOWMINIMIZED;
  ASSERT_TRUE(SetWindowPlacement(w, &p));
  EXPECT_TRUE(IsIconic(w));
  WINDOWPLACEMENT read;
  GetWindowPlacement(w, &read);
  EXPECT_EQ(read.showCmd, UINT(SW_SHOWMINIMIZED));
  EXPECT_EQ(read.ptMinPosition, TPoint(5, 600));
  EXPECT_EQ(read.rcNormalPosition, TRect(60, 70, 260, 220));

  // A later placement without the flag leaves the kept position alone.
  read.flags = 0;
  read.ptMinPosition = TPoint(0, 0);
  read.showCmd = SW_RESTORE;
  SetWindowPlacement(w, &read);
  GetWindowPlacement(w, &read);
  EXPECT_EQ(read.ptMinPosition, TPoint(5, 600));
  TRect r;
  GetWindowRect(w, &r);
  // Restoring puts the window back into the normal rectangle set earlier.
  EXPECT_EQ(r, TRect(60, 70, 260, 220));

  // The maximised position is kept as given, answered, and used to maximise.
  EXPECT_EQ(read.ptMaxPosition, TPoint(-1, -1));
  read.ptMaxPosition = TPoint(10, 20);
  // read still holds the placement just read back, so only ptMaxPosition changes with this call.
  SetWindowPlacement(w, &read);
  GetWindowPlacement(w, &read);
  EXPECT_EQ(read.ptMaxPosition, TPoint(10, 20));
  ShowWindow(w, SW_MAXIMIZE);
  GetWindowRect(w, &r);
  EXPECT_EQ(r.TopLeft(), TPoint(10, 20));

  // Minimised from maximised, the window is restored maximised, and its
  // placement says so; minimised from normal, it comes back normal.
  ShowWindow(w, SW_MINIMIZE);
  GetWindowPlacement(w, &read);
  // Minimised while it was maximised, the window's placement carries WPF_RESTORETOMAXIMIZED.
  EXPECT_EQ(read.flags, WPF_RESTORETOMAXIMIZED);
  ShowWindow(w, SW_RESTORE);
  EXPECT_TRUE(IsZoomed(w));
  // The first SW_RESTORE brought back the maximised window; this second one returns it to normal
  // before minimising, so the flag is cleared.
  ShowWindow(w, SW_RESTORE);
  ShowWindow(w, SW_MINIMIZE);
  GetWindowPlacement(w, &read);
  EXPECT_EQ(read.flags, 0u);
  ShowWindow(w, SW_RESTORE);
  EXPECT_FALSE(IsZoomed(w));
  GetWindowRect(w, &r);
  EXPECT_EQ(r, TRect(60, 70, 260, 220));

  // A placement that leaves the window minimised may ask for the maximised restore.
  read.flags = WPF_RESTORETOMAXIMIZED;
  // Set together with a minimised state, the flag makes the next SW_RESTORE maximise the window.
  read.showCmd = SW_SHOWMINIMIZED;
  SetWindowPlacement(w, &read);
  ShowWindow(w, SW_RESTORE);
  EXPECT_TRUE(IsZoomed(w));
}

TEST_F(GeometryTest, MappingBetweenWindowsAndTheScreen)
{
  // The one-pixel border puts top's client origin at (101,51), so child's origin (10,20) is
  // (111,71) on screen.
  HWND top = Make(WS_POPUP | WS_VISIBLE | WS_BORDER, 100, 50, 300, 300);
  HWND child = Make(WS_CHILD | WS_VISIBLE, 10, 20, 100, 100, top);
  TPoint p(0, 0);
  ClientToScreen(child, &p);
  EXPECT_EQ(p, TPoint(111, 71));
  ScreenToClient(top, &p);
  EXPECT_EQ(p, TPoint(10, 20));
  TPoint pts[2] = {{0, 0}, {5, 5}};
  // pts[0] becomes (10,20) in top's client area, and the next call maps that same point back to
  // the screen.
  MapWindowPoints(child, top, pts, 2);
  EXPECT_EQ(pts[1], TPoint(15, 25));
  MapWindowPoints(top, nullptr, pts, 1);
  EXPECT_EQ(pts[0], TPoint(111, 71));
}

TEST_F(GeometryTest, WindowRegionShapesHitTesting)
{
  HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  // The region is in window coordinates and covers the left half of the 100 by 100 window.
  HRGN half = CreateRectRgn(0, 0, 50, 100);
  // After a successful SetWindowRgn the system owns half, so the test never deletes it.
  EXPECT_TRUE(SetWindowRgn(w, half, TRUE));
  EXPECT_EQ(WindowFromPoint(TPoint(25, 50)), w);
  EXPECT_EQ(WindowFromPoint(TPoint(75, 50)), nullptr);
  // GetWindowRgn copies into a region the caller has already made, so an empty one is created
  // first and deleted afterwards.
  HRGN copy = CreateRectRgn(0, 0, 0, 0);
  // GetWindowRgn answers the region's type, which is zero on failure.
  EXPECT_NE(GetWindowRgn(w, copy), 0);
  TRect box;
  GetRgnBox(copy, &box);
  EXPECT_EQ(box, TRect(0, 0, 50, 100));
  DeleteObject(copy);
  // A null region gives the window back its full rectangle, so (75,50) hits it again.
  SetWindowRgn(w, nullptr, FALSE);
  EXPECT_EQ(WindowFromPoint(TPoint(75, 50)), w);
}

}  // namespace
