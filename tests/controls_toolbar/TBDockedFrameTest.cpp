// The frame of a docked window: the drag handle's width for each style with
// and without the close box, the hit codes of the frame, and a close box
// that closes only when the button is let go over it; the pointer over the frame.
#include <gtest/gtest.h>

#include "TBDockTestSupport.h"
#include "TBScriptedUser.h"
#include "platform/win/win.h"

namespace {

class TBDockedFrameTest : public ::testing::Test, public TDockFixture {
public:
  void SetUp() override
  {
    Display = THeadlessDisplay::Use();
    Form->SetBounds(100, 100, 600, 400);
    Form->Show();
  }

  static TRect ScreenRectOf(TWinControl* Control)
  {
    TRect r;
    GetWindowRect(Control->Handle(), &r);
    return r;
  }
  static LRESULT HitAt(TWinControl* Control, TPoint WindowPoint)
  {
    TRect r = ScreenRectOf(Control);
    return SendMessage(Control->Handle(), WM_NCHITTEST, 0, MAKELPARAM(r.Left + WindowPoint.x, r.Top + WindowPoint.y));
  }

  THeadlessDisplay* Display = nullptr;
};

TEST_F(TBDockedFrameTest, TheHandleAndTheHitCodesFollowTheStyleTheCloseBoxAndTheDock)
{
  struct TCase {
    const char* Name;
    TTBDockPosition Position;
    bool AllowDrag, CloseBox;
    TTBDragHandleStyle Style;
    int Handle;  // the handle's width along the dock
  } cases[] = {
      {"double grip", dpTop, true, false, dhDouble, 9},
      {"single grip", dpTop, true, false, dhSingle, 6},
      {"no grip", dpTop, true, false, dhNone, 0},
      {"no grip, close box", dpTop, true, true, dhNone, 14},
      {"single grip, close box", dpTop, true, true, dhSingle, 14},
      {"vertical dock, close box", dpLeft, true, true, dhDouble, 14},
      {"dock without dragging", dpTop, false, true, dhDouble, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTBDock* dock = AddDock(c.Position, c.AllowDrag);
    TFakeBar* bar = AddBar(dock, 0, 0);
    bar->SetDragHandleStyle(c.Style);
    bar->SetCloseButtonWhenDocked(c.CloseBox);
    THeadlessDisplay::PumpMessages();
    const bool vertical = c.Position == dpLeft;

    // The client area starts after the 2-pixel border and the handle.
    const TPoint origin = bar->ClientOrigin();
    const TRect window = ScreenRectOf(bar);
    EXPECT_EQ(vertical ? origin.y - window.Top : origin.x - window.Left, 2 + c.Handle);
    EXPECT_EQ(vertical ? origin.x - window.Left : origin.y - window.Top, 2);

    // The close box answers as such only where it is shown (without
    // dragging its place is client area); every other point of the frame
    // is the drag handle.
    TRect box;
    bar->DockedCloseBox(vertical, box);
    const TPoint inBox((box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2);
    const bool boxShown = c.CloseBox && c.AllowDrag;
    if (boxShown) {
      EXPECT_EQ(HitAt(bar, inBox), HT_TB_CLOSE);
    } else {
      EXPECT_NE(HitAt(bar, inBox), HT_TB_CLOSE);
    }
    EXPECT_EQ(HitAt(bar, TPoint(0, 0)), HT_TB_BORDER);
    EXPECT_EQ(HitAt(bar, TPoint(window.Width() - 1, window.Height() - 1)), HT_TB_BORDER);
    EXPECT_EQ(HitAt(bar, TPoint(origin.x - window.Left + 1, origin.y - window.Top + 1)), HTCLIENT);

    delete bar;
    delete dock;
  }
}

TEST_F(TBDockedFrameTest, TheCloseBoxClosesOnlyWhenReleasedOverIt)
{
  TTBDock* top = AddDock(dpTop, true);
  TFakeBar* bar = AddBar(top, 0, 0);
  bar->SetCloseButtonWhenDocked(true);
  THeadlessDisplay::PumpMessages();
  TRect box;
  bar->DockedCloseBox(false, box);
  const TRect window = ScreenRectOf(bar);
  const TPoint onBox(window.Left + (box.Left + box.Right) / 2, window.Top + (box.Top + box.Bottom) / 2);
  int closed = 0;
  struct TCounter {
    int* Count;
    void Closed(TObject*) { ++*Count; }
  } counter{&closed};
  bar->OnClose = TNotifyEvent(&counter, &TCounter::Closed);

  TScriptedUser user;
  user.Attach(Display);
  auto pressAndReleaseAt = [&](TPoint ReleaseAt) {
    THeadlessDisplay::Advance(1000);
    user.Steps = {
        [&, ReleaseAt] {
          EXPECT_TRUE(bar->CloseBoxPressed()) << "pressed while the pointer is on it";
          Display->MoveMouse(ReleaseAt.x, ReleaseAt.y);
        },
        [&] { Display->Release(); },
    };
    Display->MoveMouse(onBox.x, onBox.y);
    THeadlessDisplay::PumpMessages();
    Display->Press();
    THeadlessDisplay::PumpMessages();
    THeadlessDisplay::PumpMessages();
    EXPECT_TRUE(user.Steps.empty());
    EXPECT_FALSE(bar->CloseBoxPressed());
  };

  pressAndReleaseAt(TPoint(onBox.x + 40, onBox.y + 40));
  EXPECT_EQ(closed, 0) << "let go elsewhere";
  EXPECT_TRUE(bar->Visible());

  pressAndReleaseAt(onBox);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(bar->Visible());
  EXPECT_FALSE(user.RanOut);
  user.Detach();
}

// The pointer over a docked frame: the move cursor on the drag handle only,
// the close box lit while the pointer is on it; a dock without dragging
// leaves a press on its windows' frames without effect.
TEST_F(TBDockedFrameTest, ThePointerOverTheFrame)
{
  TTBDock* top = AddDock(dpTop, true);
  TFakeBar* bar = AddBar(top, 0, 0);
  bar->SetCloseButtonWhenDocked(true);
  THeadlessDisplay::PumpMessages();
  const TRect window = ScreenRectOf(bar);
  TRect box;
  bar->DockedCloseBox(false, box);
  const TPoint onBox(window.Left + (box.Left + box.Right) / 2, window.Top + (box.Top + box.Bottom) / 2);
  auto moveTo = [&](TPoint P) {
    Display->MoveMouse(P.x, P.y);
    THeadlessDisplay::PumpMessages();
  };
  THeadlessDisplay::Advance(1000);
  moveTo(TPoint(window.Left + 8, window.Bottom - 2));
  EXPECT_EQ(Display->Cursor(), LoadCursor(nullptr, IDC_SIZEALL)) << "on the handle";
  moveTo(TPoint(window.Right - 1, window.Top + 1));
  EXPECT_NE(Display->Cursor(), LoadCursor(nullptr, IDC_SIZEALL)) << "on the border past the handle";
  moveTo(onBox);
  EXPECT_TRUE(bar->CloseBoxHot());
  moveTo(TPoint(window.Left + 30, window.Top + 8));
  EXPECT_FALSE(bar->CloseBoxHot()) << "in the client area";
  moveTo(onBox);
  moveTo(TPoint(10, 10));
  EXPECT_FALSE(bar->CloseBoxHot()) << "away from the window";

  TTBDock* fixed = AddDock(dpBottom, false);
  TFakeBar* held = AddBar(fixed, 0, 0);
  THeadlessDisplay::PumpMessages();
  const TRect frame = ScreenRectOf(held);
  moveTo(TPoint(frame.Left, frame.Top));
  TScriptedUser user;  // ends a drag loop, would one start
  user.Attach(Display);
  Display->Press();
  THeadlessDisplay::PumpMessages();
  EXPECT_FALSE(user.RanOut) << "a drag started";
  Display->Release();
  THeadlessDisplay::PumpMessages();
  EXPECT_EQ(held->CurrentDock(), fixed);
}

}  // namespace
