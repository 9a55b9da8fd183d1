// A toolbar's smaller promises: items streamed with it as their parent join
// its root item, its own layout gives it its natural length back until its
// dock imposes one again, controls inserted while it updates stay without an
// item, accelerators stay marked when a key matched something, the key
// menu reads its character in the keyboard's code page, and the items fill
// the row the dock gives them; its hint is that of the button under the mouse,
// and a letter the focus does not take runs the button it marks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TBDockTestSupport.h"
#include "TBTestParts.h"
#include "TBToolbarHostForm.h"
#include "controls/toolbar/TBToolbar.h"
#include "platform/classes/Messages.h"
#include "platform/classes/stdctrls/Edit.h"
#include "platform/win/win.h"

namespace {

class TBToolbarRulesTest : public ::testing::Test {
public:
  void SetUp() override
  {
    THeadlessDisplay::Use();
    THeadlessDisplay::UseVirtualClock();
    Application()->Initialize();
    SetBuiltinFontOnly(true);
    Host = std::make_unique<THostLikeForm>(Log);
    THeadlessDisplay::PumpMessages();
  }
  void TearDown() override
  {
    Host.reset();
    THeadlessDisplay::PumpMessages();
    SetBuiltinFontOnly(false);
  }

  TTBItem* AddItem(TTBCustomToolbar* Bar, const std::string& Caption)
  {
    auto* item = new TTBItem(nullptr);
    item->SetCaption(Caption);
    item->OnClick = TNotifyEvent(&Log, &TItemClickLog::Click);
    Bar->Items()->Add(item);
    return item;
  }

  TItemClickLog Log;
  std::unique_ptr<THostLikeForm> Host;
};

TEST_F(TBToolbarRulesTest, AnItemGivenTheToolbarAsItsParentComponentJoinsItsRootItem)
{
  TTBToolbar* tools = Host->Tools;
  TTBCustomItem* moved = Host->MenuBar->Items()->Items(0)->Items(0);
  const int before = tools->Items()->Count();
  moved->SetParentComponent(tools);
  ASSERT_EQ(tools->Items()->Count(), before + 1);
  EXPECT_EQ(tools->Items()->Items(before), moved);
  EXPECT_EQ(moved->Parent(), tools->Items());
  EXPECT_EQ(Host->MenuBar->Items()->Items(0)->Count(), 1) << "it left its old parent";
  EXPECT_EQ(moved->GetParentComponent(), tools) << "and names the toolbar as its parent component";
}

TEST_F(TBToolbarRulesTest, ItsOwnLayoutGivesTheToolbarItsNaturalLengthUntilTheDockImposesItAgain)
{
  TTBToolbar* tools = Host->Tools;
  const int imposed = tools->CurrentLength();
  ASSERT_GT(imposed, 0) << "the host's toolbar is longer than its row";
  Host->Dock->BeginUpdate();
  TPoint size;
  tools->View()->RecalcLayout(size);
  EXPECT_EQ(tools->CurrentLength(), 0);
  Host->Dock->EndUpdate();
  EXPECT_EQ(tools->CurrentLength(), imposed);
  tools->View()->EnsureLayout();
  EXPECT_TRUE(tools->View()->FindViewerOfItem(tools->ChevronItem())->Shown());
}

TEST_F(TBToolbarRulesTest, TheMinimumRowLengthFollowsTheTopPriorityButton)
{
  TTBToolbar* tools = Host->Tools;
  TTBView* view = tools->View();
  view->EnsureLayout();
  TPoint frame(0, 0);
  tools->DockedFrameSize(frame);
  // A button brought forward (as a click in the chevron's popup does) sets
  // how short the dock may make the toolbar.
  TTBItemViewer* last = view->FindViewerOfItem(tools->Items()->Items(THostLikeForm::ToolButtonCount - 1));
  view->PromoteViewer(last);
  ASSERT_EQ(view->TopPriorityViewer(), last);
  int length = 0;
  tools->MinimumRowLength(length);
  EXPECT_EQ(length, last->BoundsRect.Width() + frame.x + 12);
}

TEST_F(TBToolbarRulesTest, AControlInsertedWhileTheToolbarUpdatesGetsNoItem)
{
  TTBToolbar* tools = Host->Tools;
  const int before = tools->Items()->Count();
  tools->Updating();
  auto* edit = new TEdit(Host->Form);
  edit->SetParent(tools);
  tools->Updated();
  EXPECT_EQ(tools->ControlItemOf(edit), nullptr);
  EXPECT_EQ(tools->Items()->Count(), before);
  auto* other = new TEdit(Host->Form);
  other->SetParent(tools);
  EXPECT_NE(tools->ControlItemOf(other), nullptr);
}

TEST_F(TBToolbarRulesTest, AcceleratorsStayMarkedWhenTheKeyMatchedSomething)
{
  TTBToolbar* tools = Host->Tools;
  // In front of the chevron: keys reach only the buttons shown.
  tools->SetChevronPriorityForNewItems(tbcpHighest);
  AddItem(tools, "&Alpha");
  AddItem(tools, "&Avant");
  AddItem(tools, "&Bloqué")->SetEnabled(false);
  TTBView* view = tools->View();
  auto marked = [view] { return (view->Flags() & vfAccelsShown) != 0; };
  struct TCase {
    char32_t Key;
    bool Marked;
  } cases[] = {{'a', true}, {'b', true}, {'z', false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(1, char(c.Key)));
    view->ShowAccelerators(false);
    EXPECT_FALSE(tools->OpenByKeyboard(c.Key, true)) << "two items, or a disabled one: no loop";
    EXPECT_EQ(marked(), c.Marked);
  }
  EXPECT_TRUE(Log.Clicked.empty());
}

TEST_F(TBToolbarRulesTest, TheKeyMenuCharacterIsReadInTheKeyboardsCodePage)
{
  TTBToolbar* bar = Host->MenuBar;
  AddItem(bar, "&Été");
  // Alt+é: one character, the item with that accelerator runs.
  EXPECT_EQ(SendMessage(bar->Handle(), WM_SYSCOMMAND, SC_KEYMENU, 0xE9), 1);
  Application()->ProcessMessages();
  EXPECT_EQ(Log.Clicked, (std::vector<std::string>{"&Été"}));
}

// A toolbar lays itself out across the whole row: beside a thicker toolbar
// its buttons are centred and its chevron is as thick as the row; a
// full-size menu bar puts its align-end items at the end of the dock.
TEST_F(TBToolbarRulesTest, ItemsFillTheRowTheDockGives)
{
  auto* thick = new TTBToolbar(Host->Form);
  auto* box = new TBoxControl(Host->Form);
  box->SetBounds(0, 0, 20, 40);
  box->SetParent(thick);
  thick->SetDockRow(1);
  thick->SetCurrentDock(Host->Dock);
  THeadlessDisplay::PumpMessages();

  TTBToolbar* tools = Host->Tools;
  ASSERT_EQ(tools->ArrangedRow(), thick->ArrangedRow());
  ASSERT_EQ(tools->ClientHeight(), 40);
  TTBView* view = tools->View();
  view->EnsureLayout();
  for (int i = 0; i < THostLikeForm::ToolButtonCount; ++i) {
    const TTBItemViewer* v = view->Viewers(i);
    if (v->Shown()) {
      EXPECT_EQ(v->BoundsRect.Top, (40 - v->BoundsRect.Height()) / 2) << i;
    }
  }
  TTBItemViewer* chevron = view->FindViewerOfItem(tools->ChevronItem());
  ASSERT_TRUE(chevron->Shown());
  EXPECT_EQ(chevron->BoundsRect.Top, 0);
  EXPECT_EQ(chevron->BoundsRect.Height(), 40);

  TTBToolbar* bar = Host->MenuBar;
  auto* help = new TAlignEndItem;
  help->SetCaption("&?");
  bar->Items()->Add(help);
  THeadlessDisplay::PumpMessages();
  bar->View()->EnsureLayout();
  EXPECT_EQ(bar->View()->FindViewerOfItem(help)->BoundsRect.Right, bar->ClientWidth());
}

// A floating full-size toolbar wrapped at one of its resize steps is exactly
// that step's size: growing from its wrap width does not add the far margin
// a second time (the frame would jump wider than the step it was sized to).
TEST_F(TBToolbarRulesTest, AFloatingFullSizeToolbarTakesTheSizeOfItsResizeStep)
{
  TTBToolbar* tools = Host->Tools;
  tools->SetFullSize(true);
  tools->MakeFloating(true);
  THeadlessDisplay::PumpMessages();
  const std::vector<TPoint> steps = tools->FloatingSizeSteps();
  ASSERT_GE(steps.size(), 2u) << "nothing to wrap";
  for (std::size_t i = 1; i < steps.size(); ++i) {
    tools->SetFloatWrapWidth(steps[i].x);
    EXPECT_EQ(TPoint(tools->Width(), tools->Height()), steps[i]) << "step " << i;
  }
}

// The toolbar's own hint is that of the button under the mouse, and none for
// a button whose long hint belongs in menus only.
TEST_F(TBToolbarRulesTest, TheHintFollowsTheButtonUnderTheMouse)
{
  TTBToolbar* tools = Host->Tools;
  TTBCustomItem* first = tools->Items()->Items(0);
  first->SetHint("Court|Long");
  const TRect b = tools->View()->FindViewerOfItem(first)->BoundsRect;
  const TPoint p = tools->ClientToScreen(TPoint((b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2));
  THeadlessDisplay::Current()->MoveMouse(p.x, p.y);
  Application()->ProcessMessages();
  EXPECT_EQ(tools->Hint(), "Court|Long");
  first->SetOptions(TTBItemOptions{tboLongHintInMenuOnly});
  THeadlessDisplay::Current()->MoveMouse(p.x + 1, p.y);
  Application()->ProcessMessages();
  EXPECT_EQ(tools->Hint(), "");
}

// A letter typed in the form that its focused control does not take runs
// the toolbar button it marks; a menu bar leaves such letters alone (it
// answers Alt and the letter).
TEST_F(TBToolbarRulesTest, ALetterTheFocusDoesNotTakeRunsTheToolbarButtonItMarks)
{
  TTBToolbar* tools = Host->Tools;
  tools->SetChevronPriorityForNewItems(tbcpHighest);
  AddItem(tools, "&Kilo");
  AddItem(Host->MenuBar, "&Zoulou");
  THeadlessDisplay::PumpMessages();
  auto* display = THeadlessDisplay::Current();
  display->PressKey('K', 'k');
  display->PressKey('Z', 'z');
  Application()->ProcessMessages();
  EXPECT_EQ(Log.Clicked, std::vector<std::string>{"&Kilo"});
}

}  // namespace
