// Floating windows: hidden while the application is inactive (or shown with a
// dimmed caption when they should stay), and frames kept on the work area.
#include <gtest/gtest.h>

#include "TBDockTestSupport.h"
#include "controls/toolbar/TBFloatingWindowParent.h"
#include "platform/win/win.h"

namespace {

// Each test starts from one monitor, a shown form with a top dock and one bar already floating, so
// its frame is visible before the test acts.
class TBFloatingVisibilityTest : public ::testing::Test, public TDockFixture {
public:
  void SetUp() override
  {
    Display = THeadlessDisplay::Current();
    // A 1000 by 800 monitor whose work area stops at 760; the KeepFrameOnScreen cases measure
    // against that work area, not the full monitor.
    Display->SetMonitors({{TRect(0, 0, 1000, 800), TRect(0, 0, 1000, 760)}});
    Form->Show();
    Dock = AddDock(dpTop, true);
    Bar = AddBar(Dock, 0, 0);
    Bar->MakeFloating(true);
    THeadlessDisplay::PumpMessages();
  }
  // Empties the monitor list so this layout does not carry into later tests.
  void TearDown() override { Display->SetMonitors({}); }

  void SetAppActive(bool Active)
  {
    Display->SetAppActive(Active);
    // Pumping lets the activation change reach the bar before a test looks at its frame.
    THeadlessDisplay::PumpMessages();
  }
  bool FrameShown() { return IsWindowVisible(Bar->FloatFrame()->Handle()); }

  THeadlessDisplay* Display = nullptr;
  TTBDock* Dock = nullptr;
  TFakeBar* Bar = nullptr;
};

TEST_F(TBFloatingVisibilityTest, HiddenWhileTheApplicationIsInactive)
{
  ASSERT_TRUE(Bar->Floating());
  ASSERT_TRUE(FrameShown());
  SetAppActive(false);
  EXPECT_FALSE(FrameShown());
  // A hidden frame is not dimmed as well: dimming only replaces hiding.
  EXPECT_FALSE(Bar->CaptionDimmed());
  SetAppActive(true);
  EXPECT_TRUE(FrameShown());

  // Kept visible when asked: the caption is dimmed instead.
  Bar->SetHideWhenInactive(false);
  SetAppActive(false);
  EXPECT_TRUE(FrameShown());
  EXPECT_TRUE(Bar->CaptionDimmed());
  SetAppActive(true);
  EXPECT_FALSE(Bar->CaptionDimmed());

  // Turning it back on while inactive hides the frame at once.
  SetAppActive(false);
  Bar->SetHideWhenInactive(true);
  // The hide comes through messages, so they are pumped before checking.
  THeadlessDisplay::PumpMessages();
  EXPECT_FALSE(FrameShown());
  SetAppActive(true);
  EXPECT_TRUE(FrameShown());
}

TEST_F(TBFloatingVisibilityTest, FollowsItsFormHiddenShownMinimizedAndRestored)
{
  Form->Hide();
  THeadlessDisplay::PumpMessages();
  EXPECT_FALSE(FrameShown());
  // Hiding the form left the program without an active window; showing it
  // again must bring the frame back with it.
  Form->Show();
  THeadlessDisplay::PumpMessages();
  EXPECT_TRUE(FrameShown());
  // Minimizing through the window call rather than the form checks that the frame follows the
  // window's own state.
  ShowWindow(Form->Handle(), SW_MINIMIZE);
  THeadlessDisplay::PumpMessages();
  EXPECT_FALSE(FrameShown());
  ShowWindow(Form->Handle(), SW_RESTORE);
  THeadlessDisplay::PumpMessages();
  EXPECT_TRUE(FrameShown());
}

TEST_F(TBFloatingVisibilityTest, FloatingModeChoosesTheOwnerAndTopmost)
{
  HWND frame = Bar->FloatFrame()->Handle();
  // Topmost is read from the frame's extended style, where the window manager keeps it.
  auto topmost = [&] { return (GetWindowLongPtr(frame, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; };
  Bar->SetFloatingMode(fmOnTopOfAllForms);
  THeadlessDisplay::PumpMessages();
  // On top of all forms means the application window owns the frame, not the form.
  EXPECT_EQ(GetWindow(frame, GW_OWNER), Application()->Handle());
  EXPECT_TRUE(topmost());
  Bar->SetEnabled(false);
  THeadlessDisplay::PumpMessages();
  // Disabling the bar drops topmost; enabling it must restore it.
  EXPECT_FALSE(topmost()) << "a disabled window does not stay above every form";
  Bar->SetEnabled(true);
  THeadlessDisplay::PumpMessages();
  EXPECT_TRUE(topmost());
  Bar->SetFloatingMode(fmOnTopOfParentForm);
  THeadlessDisplay::PumpMessages();
  EXPECT_EQ(GetWindow(frame, GW_OWNER), Form->Handle());
  EXPECT_FALSE(topmost());
}

TEST_F(TBFloatingVisibilityTest, AFrameWhoseOwnerGoesIsHandedToTheApplication)
{
  HWND frame = Bar->FloatFrame()->Handle();
  TCustomForm* other = TCustomForm::Create<TForm>(nullptr);
  other->Show();
  // Makes another form the frame's owner directly; freeing that form must leave the frame alive
  // and hand it to the application.
  SetWindowLongPtr(frame, GWLP_HWNDPARENT, LONG_PTR(other->Handle()));
  other->Free();
  THeadlessDisplay::PumpMessages();
  ASSERT_TRUE(IsWindow(frame)) << "the frame did not go with a window that merely owned it";
  EXPECT_EQ(GetWindow(frame, GW_OWNER), Application()->Handle());
  EXPECT_TRUE(Bar->Floating());
}

TEST_F(TBFloatingVisibilityTest, KeepFrameOnScreen)
{
  struct TCase {
    const char* Name;
    TRect Frame;
    bool OnlyIfFullyOff;
    TPoint Expected;  // the frame's top-left afterwards
  };
  // The work area is (0, 0)-(1000, 760).
  const TCase cases[] = {
      {"off to the right", TRect(1200, 100, 1300, 160), false, TPoint(900, 100)},
      {"off to the right, fully off", TRect(1200, 100, 1300, 160), true, TPoint(900, 100)},
      {"below the bottom", TRect(100, 790, 200, 850), false, TPoint(100, 700)},
      {"off to the left and above", TRect(-500, -300, -400, -240), false, TPoint(0, 0)},
      {"larger than the area: left and top win", TRect(-20, -30, 1180, 870), false, TPoint(0, 0)},
      {"partly off, moved", TRect(950, 100, 1050, 160), false, TPoint(900, 100)},
      {"partly off, left alone when only fully off counts", TRect(950, 100, 1050, 160), true, TPoint(950, 100)},
      {"inside", TRect(10, 20, 110, 80), false, TPoint(10, 20)},
  };
  TTBFloatingWindowParent* frame = Bar->FloatFrame();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Example: the right-hand case is 100 wide at 1200, so it moves to 1000 - 100 = 900; the
    // bottom case is 60 high at 790, so it moves to 760 - 60 = 700.
    frame->SetBounds(c.Frame.Left, c.Frame.Top, c.Frame.Width(), c.Frame.Height());
    // With only-fully-off set, a frame still partly on the area (950 to 1050 overlaps 950 to 1000)
    // is left where it is.
    Bar->KeepFrameOnScreen(c.OnlyIfFullyOff);
    EXPECT_EQ(TPoint(frame->Left(), frame->Top()), c.Expected);
    EXPECT_EQ(frame->Width(), c.Frame.Width()) << "the frame keeps its size";
    EXPECT_EQ(frame->Height(), c.Frame.Height());
  }

  // A docked window has no frame to move.
  Bar->SetCurrentDock(Dock);
  // Once docked, the bar's own bounds must not change, since there is no frame to move.
  TRect before = Bar->BoundsRect();
  Bar->KeepFrameOnScreen(false);
  EXPECT_EQ(Bar->BoundsRect(), before);
}

}  // namespace
