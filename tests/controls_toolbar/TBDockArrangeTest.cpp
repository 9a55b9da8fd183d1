// The dock's arrangement with fake dockable windows: wrapping, full size,
// stretch, chevron shrinking, empty rows, stored positions and thickness.
// The docks here have no drag handle, so a window's docked frame adds 4 in
// each direction: a natural length of 76 is a full length of 80.
#include <gtest/gtest.h>

#include "TBDockTestSupport.h"
#include "platform/base/Exception.h"
#include "platform/classes/Messages.h"

namespace {

class TBDockArrangeTest : public ::testing::Test, public TDockFixture {};

struct TPlaced {
  int Row, Pos, Length;
};

TPlaced Placed(TTBCustomDockableWindow* W) { return {W->ArrangedRow(), W->ArrangedPos(), W->Width()}; }

#define EXPECT_PLACED(bar, row, pos, length)          \
  do {                                               \
    TPlaced p = Placed(bar);                         \
    EXPECT_EQ(p.Row, row) << #bar " row";            \
    EXPECT_EQ(p.Pos, pos) << #bar " position";       \
    EXPECT_EQ(p.Length, length) << #bar " length";   \
  } while (0)

TEST_F(TBDockArrangeTest, ARowWrapsAtTheFirstWindowThatDoesNotFitAndRowsAreFourThicker)
{
  TTBDock* dock = AddDock(dpTop);
  ASSERT_EQ(dock->Width(), 200);
  auto* a = AddBar(dock, 0, 0);
  auto* b = AddBar(dock, 0, 80);
  auto* c = AddBar(dock, 0, 160);
  EXPECT_PLACED(a, 0, 0, 80);
  EXPECT_PLACED(b, 0, 80, 80);
  // The wrapped window keeps its wanted place as far as the row allows.
  EXPECT_PLACED(c, 1, 120, 80);
  EXPECT_EQ(a->Height(), 24);
  EXPECT_EQ(c->Top(), 24);
  EXPECT_EQ(dock->Height(), 48) << "two rows of content 20 + 4";

  dock->SetLimitToOneRow(true);
  dock->ArrangeWindows();
  EXPECT_EQ(c->ArrangedRow(), 0);
  EXPECT_EQ(dock->Height(), 24);
}

TEST_F(TBDockArrangeTest, AWindowLongerThanTheRowStillTakesTheFirstPlaceOfItsRow)
{
  TTBDock* dock = AddDock(dpTop);
  auto* wide = AddBar(dock, 0, 0, 296);
  EXPECT_EQ(wide->ArrangedRow(), 0) << "never wraps at the first window of a row";
  EXPECT_EQ(wide->Width(), 300);
}

TEST_F(TBDockArrangeTest, ChevronWindowsShrinkToFitTheRow)
{
  TTBDock* dock = AddDock(dpTop);
  auto* a = AddBar(dock, 0, 0, 146);
  auto* b = AddBar(dock, 0, 150, 146);
  for (TFakeBar* bar : {a, b}) {
    bar->Mode = tbsmChevron;
    bar->MinLength = 40;
  }
  dock->ArrangeWindows();
  EXPECT_PLACED(a, 0, 0, 150);
  EXPECT_PLACED(b, 0, 150, 50);
  EXPECT_EQ(b->CurrentLength(), 50);
  EXPECT_EQ(a->CurrentLength(), 0) << "full length means no imposed length";
}

// The gaps an overflowing row skips move the later wanted places along: the
// middle bar is not taken as overlapping the last, so only the last pays the
// overflow.
TEST_F(TBDockArrangeTest, AnOverflowingRowWithGapsShrinksOnlyItsLastWindow)
{
  Form->SetClientWidth(250);
  TTBDock* dock = AddDock(dpTop);
  ASSERT_EQ(dock->Width(), 250);
  dock->BeginUpdate();
  auto* a = AddBar(dock, 0, 0, 96);
  auto* b = AddBar(dock, 0, 150, 96);
  auto* c = AddBar(dock, 0, 220, 96);
  for (TFakeBar* bar : {a, b, c}) {
    bar->Mode = tbsmChevron;
    bar->MinLength = 20;
  }
  dock->EndUpdate();
  dock->ArrangeWindows();
  EXPECT_PLACED(a, 0, 0, 100);
  EXPECT_PLACED(b, 0, 100, 100);
  EXPECT_PLACED(c, 0, 200, 50);
}

TEST_F(TBDockArrangeTest, AFullSizeWindowTakesARowOfItsOwnBeforeTheOthersAndTheWholeLength)
{
  TTBDock* dock = AddDock(dpTop);
  auto* a = AddBar(dock, 0, 0);
  auto* full = AddBar(dock, 0, 100);
  full->SetFullSize(true);
  EXPECT_PLACED(full, 0, 0, 200);
  EXPECT_PLACED(a, 1, 0, 80);
}

TEST_F(TBDockArrangeTest, AStretchWindowFillsTheRestOfItsRow)
{
  TTBDock* dock = AddDock(dpTop);
  auto* a = AddBar(dock, 0, 0);
  auto* s = AddBar(dock, 0, 90);
  s->SetStretch(true);
  EXPECT_PLACED(a, 0, 0, 80);
  EXPECT_PLACED(s, 0, 80, 120);  // its gap absorbed, reaching the end
}

TEST_F(TBDockArrangeTest, GapsAreKeptWhileTheRowHasRoomAndWantedPositionsArePlacedAfterEachOther)
{
  TTBDock* dock = AddDock(dpTop);
  auto* a = AddBar(dock, 0, 10, 36);
  auto* b = AddBar(dock, 0, 20, 36);
  EXPECT_PLACED(a, 0, 10, 40);
  EXPECT_PLACED(b, 0, 50, 40);  // raised past the window before
  a->SetDockPos(-8);
  EXPECT_EQ(a->ArrangedPos(), 0) << "a negative wanted position starts at 0";
}

TEST_F(TBDockArrangeTest, AHiddenMemberKeepsItsRow)
{
  TTBDock* dock = AddDock(dpTop);
  auto* a = AddBar(dock, 0, 0);
  auto* hidden = AddBar(dock, 1, 0);
  auto* c = AddBar(dock, 2, 0);
  hidden->Hide();
  dock->ArrangeWindows();
  EXPECT_EQ(a->ArrangedRow(), 0);
  EXPECT_EQ(hidden->ArrangedRow(), 1);
  EXPECT_EQ(c->ArrangedRow(), 2);
  EXPECT_EQ(c->Top(), 24) << "the hidden row has no thickness";
  EXPECT_EQ(dock->Height(), 48);
  EXPECT_EQ(dock->VisibleWindowCount(), 2);
}

TEST_F(TBDockArrangeTest, EmptyRowsAreRemovedAndStoredPositionsOnlyWhenAsked)
{
  TTBDock* dock = AddDock(dpTop);
  auto* a = AddBar(dock, 3, 30);
  EXPECT_EQ(a->ArrangedRow(), 0);
  EXPECT_EQ(a->DockRow(), 3) << "the wanted row stays";
  EXPECT_EQ(a->DockPos(), 30);
  dock->SetStoreArrangedPositions(true);
  dock->ArrangeWindows();
  EXPECT_EQ(a->DockRow(), 0);
  EXPECT_EQ(a->DockPos(), 30);
}

TEST_F(TBDockArrangeTest, WindowsWantingTheSamePlaceKeepTheirOrderOverRepeatedArrangements)
{
  TTBDock* dock = AddDock(dpTop);
  auto* a = AddBar(dock, 0, 0, 36);
  auto* b = AddBar(dock, 0, 0, 36);
  for (int i = 0; i < 3; ++i) {
    a->SetDockPos(0);
    b->SetDockPos(0);
    a->SetDockRow(0);
    b->SetDockRow(0);
    dock->SetStoreArrangedPositions(true);
    dock->ArrangeWindows();
    EXPECT_EQ(a->ArrangedPos(), 0);
    EXPECT_EQ(b->ArrangedPos(), 40);
  }
}

TEST_F(TBDockArrangeTest, AnEmptyDockShrinksAndVerticalDocksArrangeAcross)
{
  TTBDock* dock = AddDock(dpTop);
  auto* a = AddBar(dock, 0, 0);
  EXPECT_EQ(dock->Height(), 24);
  a->Hide();
  EXPECT_EQ(dock->Height(), 0);
  dock->SetFixAlign(true);
  EXPECT_EQ(dock->Height(), 1);

  TTBDock* left = AddDock(dpLeft);
  auto* v = AddBar(left, 0, 5);
  EXPECT_EQ(v->Top(), 5);
  EXPECT_EQ(v->Height(), 80);
  EXPECT_EQ(left->Width(), 24);
}

TEST_F(TBDockArrangeTest, BoundLinesAddToTheThicknessAndDockErrorsAreReported)
{
  TTBDock* dock = AddDock(dpTop);
  AddBar(dock, 0, 0);
  dock->SetBoundLines(TTBDockBoundLines{blTop, blBottom});
  EXPECT_EQ(dock->Height(), 26);
  EXPECT_THROW(dock->SetPosition(dpBottom), EInvalidOperation);
  auto* bar = AddBar(dock, 0, 0);
  auto* inner = new TTBDock(Form);
  EXPECT_THROW(inner->SetParent(bar), EInvalidOperation);
  EXPECT_THROW(inner->SetParent(dock), EInvalidOperation);
}

// A window dragged into free space takes its wanted place: the windows
// before it close up the gap they would push it along by, and the window
// after it keeps its place.
TEST_F(TBDockArrangeTest, AWindowDraggedIntoFreeSpaceTakesItsWantedPlace)
{
  Form->SetClientWidth(400);
  TTBDock* dock = AddDock(dpTop);
  ASSERT_EQ(dock->Width(), 400);
  auto* a = AddBar(dock, 0, 30, 46);  // full length 50
  auto* b = AddBar(dock, 0, 100, 46);
  auto* c = AddBar(dock, 0, 200, 46);
  EXPECT_PLACED(b, 0, 100, 50);
  b->SetDockPos(40);
  EXPECT_PLACED(a, 0, 30, 50);
  EXPECT_PLACED(b, 0, 80, 50);  // not being dragged: pushed along after a
  dock->SetDraggedWindow(b);
  dock->ArrangeWindows();
  EXPECT_PLACED(a, 0, 0, 50);
  EXPECT_PLACED(b, 0, 50, 50);
  EXPECT_PLACED(c, 0, 200, 50);
  dock->SetDraggedWindow(nullptr);
}

// A window dragged in a row too long for the dock lets the drag split the
// row (move along it rather than out of it).
TEST_F(TBDockArrangeTest, ADraggedWindowInAnOverflowingRowAllowsASplit)
{
  TTBDock* dock = AddDock(dpTop);
  auto* a = AddBar(dock, 0, 0, 96);  // full length 100
  auto* b = AddBar(dock, 0, 100, 96);
  auto* c = AddBar(dock, 0, 150, 46);  // wants to sit inside b
  for (TFakeBar* w : {a, b}) {
    w->Mode = tbsmChevron;
    w->MinLength = 30;
  }
  dock->SetSplitAllowed(false);
  dock->ArrangeWindows();
  EXPECT_FALSE(dock->SplitAllowed()) << "nothing is dragged";
  dock->SetDraggedWindow(b);
  dock->ArrangeWindows();
  EXPECT_TRUE(dock->SplitAllowed());
  for (TFakeBar* w : {a, b, c})
    EXPECT_EQ(w->ArrangedRow(), 0);
  EXPECT_EQ(a->Width() + b->Width() + c->Width(), 200) << "the chevron windows gave up the overflow";
  dock->SetDraggedWindow(nullptr);
  dock->ArrangeWindows();
  dock->SetSplitAllowed(false);
  Form->SetClientWidth(400);
  dock->SetDraggedWindow(b);
  dock->ArrangeWindows();
  EXPECT_FALSE(dock->SplitAllowed()) << "a row with room has nothing to split";
  dock->SetDraggedWindow(nullptr);
}

TEST_F(TBDockArrangeTest, RowQueriesAndTheInnerEdgeOfAResizedDock)
{
  TTBDock* dock = AddDock(dpBottom);
  auto* a = AddBar(dock, 0, 0);
  auto* b = AddBar(dock, 2, 0, 40);
  a->Natural.y = 30;
  dock->ArrangeWindows();
  ASSERT_EQ(b->ArrangedRow(), 1) << "the empty row between them went";
  EXPECT_EQ(dock->RowThickness(0), 34);
  EXPECT_EQ(dock->RowAt(0), 0);
  EXPECT_EQ(dock->RowAt(33), 0);
  EXPECT_EQ(dock->RowAt(34), 1);
  EXPECT_EQ(dock->RowAt(500), 2) << "past the last row";
  EXPECT_EQ(dock->HighestRow(true), 1);
  EXPECT_EQ(dock->HighestRow(false), 2);
  EXPECT_EQ(dock->OtherRowExtent(0, a), 0);
  EXPECT_EQ(dock->OtherRowExtent(1, a), 20);
  EXPECT_EQ(dock->OtherRowExtent(-1, nullptr), 0);

  // A bottom dock grows upwards: its top moves, its bottom stays.
  const int bottom = dock->Top() + dock->Height();
  dock->ChangeSize(dock->Width(), 10);
  EXPECT_EQ(dock->Top() + dock->Height(), bottom);
  EXPECT_EQ(dock->Height(), 10);
}

// Menu keys reach the floating members of a dock (its last dock keeps a
// floating window as a member); keys nobody takes go the usual way.
TEST_F(TBDockArrangeTest, DialogKeysReachFloatingMembersOnly)
{
  struct TKeyBar : TFakeBar {
    using TFakeBar::TFakeBar;
    int Chars = 0;
    void Dispatch(TMessage& Message) override
    {
      if (Message.Msg == CM_DIALOGCHAR) {
        ++Chars;
        Message.Result = Message.WParam == 'k';
        return;
      }
      TFakeBar::Dispatch(Message);
    }
  };
  TTBDock* dock = AddDock(dpTop, true);
  auto* bar = new TKeyBar(Form);
  bar->SetControlStyle(bar->ControlStyle() + csMenuEvents);
  bar->SetCurrentDock(dock);
  bar->MakeFloating(true);
  THeadlessDisplay::PumpMessages();
  ASSERT_TRUE(dock->IsMember(bar));
  EXPECT_EQ(dock->Perform(CM_DIALOGCHAR, 'k', 0), 1);
  EXPECT_EQ(dock->Perform(CM_DIALOGCHAR, 'x', 0), 0) << "nobody took it: the usual way";
  EXPECT_EQ(bar->Chars, 2);
  bar->SetEnabled(false);
  EXPECT_EQ(dock->Perform(CM_DIALOGCHAR, 'k', 0), 0) << "a disabled member is not asked";
}

}  // namespace

// A window whose placement by the dock fails still hears of its own resizes
// afterwards: the dock's lock on its bounds does not outlive the failure.
TEST_F(TBDockArrangeTest, AFailedPlacementLeavesTheWindowsOwnResizesHeard)
{
  struct TFailingBar : TFakeBar {
    using TFakeBar::TFakeBar;
    bool Fail = false;
    std::vector<TPoint> Resizes;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override
    {
      if (Fail) {
        Fail = false;
        throw Exception("placement refused");
      }
      TFakeBar::SetBounds(ALeft, ATop, AWidth, AHeight);
    }
    void BeforeResize(int NewWidth, int NewHeight) override { Resizes.push_back(TPoint(NewWidth, NewHeight)); }
  };
  TTBDock* dock = AddDock(dpTop);
  auto* bar = new TFailingBar(Form);
  bar->SetDockRow(0);
  bar->SetCurrentDock(dock);
  ASSERT_TRUE(bar->Docked());
  bar->Natural.y = 30;
  bar->Fail = true;
  EXPECT_THROW(dock->ArrangeWindows(), Exception);
  bar->Resizes.clear();
  bar->SetBounds(bar->Left(), bar->Top(), bar->Width() + 10, bar->Height());
  EXPECT_EQ(bar->Resizes.size(), 1u) << "the window's own resize reaches BeforeResize";
}
