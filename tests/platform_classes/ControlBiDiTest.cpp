// Reading direction: a control follows its parent's until it has its own,
// a change reaches the followers (windows take the direction's styles where
// they stand, and repaint), and the helpers controls draw with give the
// flags and alignment of each mode.
#include "ClassesTestSupport.h"
#include "platform/classes/stdctrls/Label.h"
#include "platform/classes/stdctrls/Panel.h"

namespace {

constexpr DWORD kDirectionStyles = WS_EX_RTLREADING | WS_EX_LEFTSCROLLBAR | WS_EX_RIGHT;

DWORD DirectionStyles(TWinControl* Control)
{
  return DWORD(GetWindowLongPtr(Control->Handle(), GWL_EXSTYLE)) & kDirectionStyles;
}

class ControlBiDiTest : public ClassesFixture {
protected:
  void SetUp() override
  {
    ClassesFixture::SetUp();
    Form = TCustomForm::Create<TForm>(Application());
    Form->SetBounds(10, 10, 300, 250);
    Outer = Panel(Form, 0, 0, 200, 150);
    Inner = Panel(Outer, 10, 10, 150, 100);
    Caption = new TLabel(Form);
    Caption->SetParent(Inner);
    Caption->SetBounds(5, 5, 60, 20);
    Form->Show();
    Pump();
  }
  void TearDown() override
  {
    Form->Free();
    ClassesFixture::TearDown();
  }
  TPanel* Panel(TWinControl* Parent, int L, int T, int W, int H)
  {
    auto* panel = new TPanel(Form);
    panel->SetParent(Parent);
    panel->SetBounds(L, T, W, H);
    return panel;
  }
  std::vector<TBiDiMode> Modes() { return {Outer->BiDiMode(), Inner->BiDiMode(), Caption->BiDiMode()}; }

  TForm* Form = nullptr;
  TPanel* Outer = nullptr;
  TPanel* Inner = nullptr;
  TLabel* Caption = nullptr;
};

TEST_F(ControlBiDiTest, ChildrenFollowTheirParentUntilGivenTheirOwn)
{
  EXPECT_EQ(Modes(), std::vector<TBiDiMode>(3, bdLeftToRight));
  EXPECT_TRUE(Inner->ParentBiDiMode());
  HWND innerWindow = Inner->Handle();

  // The change reaches every follower; the windows keep their handles and
  // take the styles, and what they show is painted again.
  Outer->SetBiDiMode(bdRightToLeft);
  EXPECT_FALSE(Outer->ParentBiDiMode());
  EXPECT_EQ(Modes(), std::vector<TBiDiMode>(3, bdRightToLeft));
  EXPECT_TRUE(Inner->ParentBiDiMode()) << "following is kept";
  EXPECT_EQ(Inner->Handle(), innerWindow);
  EXPECT_EQ(DirectionStyles(Inner), kDirectionStyles);
  EXPECT_TRUE(GetUpdateRect(Inner->Handle(), nullptr, FALSE));
  Pump();

  // A direction of its own stops the following, for it and below it.
  Inner->SetBiDiMode(bdLeftToRight);
  EXPECT_FALSE(Inner->ParentBiDiMode());
  Outer->SetBiDiMode(bdRightToLeftNoAlign);
  EXPECT_EQ(Modes(), (std::vector<TBiDiMode>{bdRightToLeftNoAlign, bdLeftToRight, bdLeftToRight}));
  EXPECT_EQ(DirectionStyles(Inner), 0u);

  // Following again takes the parent's at once.
  Inner->SetParentBiDiMode(true);
  EXPECT_EQ(Modes(), std::vector<TBiDiMode>(3, bdRightToLeftNoAlign));
  EXPECT_EQ(DirectionStyles(Inner), DWORD(WS_EX_RTLREADING | WS_EX_LEFTSCROLLBAR));

  // A control placed in a parent takes its direction, and its window is made in it.
  TPanel* late = Panel(Outer, 0, 120, 50, 20);
  EXPECT_EQ(late->BiDiMode(), bdRightToLeftNoAlign);
  EXPECT_EQ(DirectionStyles(late), DWORD(WS_EX_RTLREADING | WS_EX_LEFTSCROLLBAR));

  // A control without a window of its own is painted again where it lies.
  Pump();
  Caption->SetBiDiMode(bdLeftToRight);
  TRect pending;
  ASSERT_TRUE(GetUpdateRect(Inner->Handle(), &pending, FALSE));
  EXPECT_EQ(pending, Caption->BoundsRect());
}

TEST_F(ControlBiDiTest, HelpersGiveTheFlagsAndAlignmentOfEachMode)
{
  struct TCase {
    TBiDiMode Mode;
    bool Alignment, Reading, ScrollBar;
    UINT Left, Right, Centre, ReadingOnly;
    UINT CanvasFlags;
  };
  const TCase cases[] = {
      {bdLeftToRight, false, false, false, DT_LEFT, DT_RIGHT, DT_CENTER, 0, 0},
      {bdRightToLeft, true, true, true, DT_RIGHT | DT_RTLREADING, DT_LEFT | DT_RTLREADING,
       DT_CENTER | DT_RTLREADING, DT_RTLREADING, ETO_RTLREADING},
      {bdRightToLeftNoAlign, false, true, true, DT_RTLREADING, DT_RIGHT | DT_RTLREADING,
       DT_CENTER | DT_RTLREADING, DT_RTLREADING, ETO_RTLREADING},
      {bdRightToLeftReadingOnly, false, true, false, DT_RTLREADING, DT_RIGHT | DT_RTLREADING,
       DT_CENTER | DT_RTLREADING, DT_RTLREADING, ETO_RTLREADING},
  };
  auto* painted = new TCustomControl(Form);
  painted->SetParent(Outer);
  for (const TCase& c : cases) {
    SCOPED_TRACE(int(c.Mode));
    painted->SetBiDiMode(c.Mode);
    EXPECT_EQ(painted->UseRightToLeftAlignment(), c.Alignment);
    EXPECT_EQ(painted->UseRightToLeftReading(), c.Reading);
    EXPECT_EQ(painted->UseRightToLeftScrollBar(), c.ScrollBar);
    EXPECT_EQ(painted->DrawTextBiDiModeFlags(DT_LEFT | DT_SINGLELINE), c.Left | DT_SINGLELINE);
    EXPECT_EQ(painted->DrawTextBiDiModeFlags(DT_RIGHT), c.Right);
    EXPECT_EQ(painted->DrawTextBiDiModeFlags(DT_CENTER), c.Centre);
    EXPECT_EQ(painted->DrawTextBiDiModeFlagsReadingOnly(), c.ReadingOnly);
    // The canvas writes text in the control's reading order.
    static_cast<TControlCanvas*>(painted->Canvas())->UpdateTextFlags();
    EXPECT_EQ(painted->Canvas()->TextFlags() & ETO_RTLREADING, c.CanvasFlags);
  }

  const std::pair<TAlignment, TAlignment> mirrored[] = {
      {taLeftJustify, taRightJustify}, {taRightJustify, taLeftJustify}, {taCenter, taCenter}};
  for (auto [given, shown] : mirrored) {
    TAlignment a = given;
    ChangeBiDiModeAlignment(a);
    EXPECT_EQ(a, shown);
  }
}

}  // namespace
