// The rubber band against the main column's edges and reading order, the
// quiet clear of a range selection, and the focused column that a selection
// moves onto a shown column.
#include "TreeTestSupport.h"

#include "controls/vtree/LazyTreeColumns.h"
#include "controls/vtree/LazyTreeHeader.h"

namespace {

// Every node is 40 pixels of text wide.
class TFortyWideTree : public TBaseLazyTree {
public:
  using TBaseLazyTree::TBaseLazyTree;
  int DoGetNodeWidth(PLazyNode, TColumnIndex, TCanvas*) override { return 40; }
};

class BandAndSelectionTest : public TreeFixture {
protected:
  void SetUp() override
  {
    TreeFixture::SetUp();
    Wide = std::make_unique<TFortyWideTree>(nullptr);
    Owner.Bind(Wide.get());
    Wide->TreeOptions()->SetSelectionOptions({toMultiSelect});
    Wide->SetNodeChildCount(nullptr, 3);
  }
  // Three columns of 100 pixels; the main column is the middle one.
  void AddColumns()
  {
    for (int i = 0; i < 3; ++i)
      Wide->Header().Columns().Add()->SetWidth(100);
    Wide->Header().SetMainColumn(1);
  }
  // A fresh band from nothing to (Left, 2)-(Right, 40): rows 0 to 2.
  Cardinal SelectedByBand(int Left, int Right)
  {
    Wide->ClearSelection();
    Wide->ChangeStates({tsDrawSelecting}, {});
    Wide->SetBand(TRect(Left, 2, Left, 2), TRect(Left, 2, Right, 40), false);
    Wide->HandleBandSelection();
    Wide->ChangeStates({}, {tsDrawSelecting});
    return Wide->SelectedCount();
  }
  std::unique_ptr<TFortyWideTree> Wide;
};

}  // namespace

TEST_F(BandAndSelectionTest, WithoutColumnsTheBandMeetsTheTextFromTheLeftEdge)
{
  // Margin 4 plus one level of indent under toShowRoot: the text spans 22..62.
  EXPECT_EQ(SelectedByBand(30, 50), 3u);
  EXPECT_EQ(SelectedByBand(70, 90), 0u);
}

TEST_F(BandAndSelectionTest, TheBandMeetsTheTextInsideTheMainColumn)
{
  AddColumns();
  // The text starts at the main column's left edge (100) plus 22: 122..162.
  EXPECT_EQ(SelectedByBand(30, 50), 0u) << "the first column holds no text";
  EXPECT_EQ(SelectedByBand(110, 130), 3u);
  EXPECT_EQ(SelectedByBand(170, 190), 0u);
}

TEST_F(BandAndSelectionTest, ARightToLeftMainColumnReadsFromItsRightEdge)
{
  AddColumns();
  Wide->Header().Columns().Item(1)->SetBiDiMode(bdRightToLeft);
  // Read from the right edge (200) less 22, the text spans 138..178.
  EXPECT_EQ(SelectedByBand(110, 130), 0u);
  EXPECT_EQ(SelectedByBand(140, 150), 3u);
}

TEST_F(BandAndSelectionTest, ARangeReplacingTheSelectionKeepsItsAnchorWhileAQuietClearMovesItToTheFocus)
{
  Wide->HandleClickSelection(nullptr, At("0", Wide.get()), 0, false);
  ASSERT_EQ(Wide->SelectionAnchor(), At("0", Wide.get()));
  Wide->HandleClickSelection(nullptr, At("2", Wide.get()), 0x01, false);
  EXPECT_EQ(Wide->SelectedCount(), 3u);
  EXPECT_EQ(Wide->SelectionAnchor(), At("0", Wide.get()));
  Wide->SetFocusedNode(At("1", Wide.get()));
  Wide->ChangeStates({tsClearPending}, {});
  Wide->ClearSelection();
  EXPECT_EQ(Wide->SelectedCount(), 0u);
  EXPECT_EQ(Wide->SelectionAnchor(), At("1", Wide.get()));
  EXPECT_FALSE(Wide->TreeStates().Contains(tsClearPending));
}

TEST_F(BandAndSelectionTest, SelectingMovesAFocusedColumnOfNoneOrAHiddenOneToAShownColumn)
{
  AddColumns();
  Wide->SetFocusedColumn(NoColumn);
  Wide->SetNodeSelected(At("0", Wide.get()), true);
  EXPECT_EQ(Wide->FocusedColumn(), 1) << "the main column";
  Wide->ClearSelection();
  TLazyTreeColumn* main = Wide->Header().Columns().Item(1);
  main->SetOptions(main->Options() - coVisible);
  Wide->SetNodeSelected(At("1", Wide.get()), true);
  EXPECT_EQ(Wide->FocusedColumn(), 0) << "the main column is hidden: the first visible one";
}
