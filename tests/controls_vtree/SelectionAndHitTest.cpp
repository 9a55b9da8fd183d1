/*
 * Checks selection and hit testing on the lazy tree: single and multiple selection, Shift and Ctrl
 * clicks, selecting all, band selection, compacting marked selection entries, the focused column
 * after selecting, and which part of a row a point falls on. Most tests use the fixture's Tree and
 * read the owner's journal and init count. The hit test builds its own tree, whose fixed text
 * width and state image make the pixel spans predictable, and then steps through left-to-right,
 * right-to-left, centred, check box and column layouts.
 */
#include "TreeTestSupport.h"

#include "controls/vtree/LazyTreeHeader.h"
#include "controls/vtree/SharedResources.h"
#include "platform/classes/graphics/CustomImageList.h"

namespace {

// A tree whose every node is 40 pixels of text wide and shows state image 0.
class TWideTextTree : public TBaseLazyTree {
public:
  using TBaseLazyTree::TBaseLazyTree;
  // Each node's text is 40 pixels wide, which fixes the label span in the hit cases, such as 58 to
  // 97 from left to right.
  int DoGetNodeWidth(PLazyNode, TColumnIndex, TCanvas*) override { return 40; }
  // Returns state image 0 for the state kind and -1, meaning no image, for every other kind.
  int DoGetImageIndex(PLazyNode, TLTImageKind Kind, TColumnIndex, bool& Ghosted) override
  {
    Ghosted = false;
    return Kind == ikState ? 0 : -1;
  }
};

using SelectionTest = TreeFixture;

// Joins the names of the contained positions in enum order, so a set of OnItem and OnLabel becomes
// "OnItem OnLabel". The names must follow TLTHitPosition's order up to hpToRight, with "?" filling
// index 6.
std::string Positions(const TLTHitPositions& P)
{
  static const char* names[] = {"Above", "Below", "Nowhere", "OnItem", "OnButton", "OnCheckBox", "?", "OnLabel",
                                "LeftOfLabel", "RightOfLabel", "OnNormalIcon", "OnStateIcon", "ToLeft", "ToRight"};
  std::string out;
  for (int i = 0; i <= hpToRight; ++i)
    if (P.Contains(TLTHitPosition(i)))
      out += std::string(out.empty() ? "" : " ") + names[i];
  return out;
}

}  // namespace

TEST_F(SelectionTest, ASecondNodeReplacesTheFirstWithoutMultiSelect)
{
  Tree->SetNodeChildCount(nullptr, 2);
  Tree->SetNodeSelected(At("0"), true);
  Owner.Clear();
  Tree->SetNodeSelected(At("1"), true);
  // Without toMultiSelect, exactly two change notices reach the owner, and the second names node
  // 1.
  EXPECT_EQ(Owner.Journal, (std::vector<std::string>{"change -", "change 1"}));
  EXPECT_FALSE(At("0")->Has(nfSelected));
  EXPECT_EQ(Tree->FirstSelectedNode(), At("1"));
  EXPECT_EQ(Tree->SelectedCount(), 1u);
}

TEST_F(SelectionTest, SelectingAllTakesShownNodesOrEveryNode)
{
  Tree->TreeOptions()->SetSelectionOptions({toMultiSelect});
  Tree->SetNodeChildCount(nullptr, 3);
  Tree->SetNodeChildCount(At("1"), 4);
  // With true, only the three shown top-level nodes count, since node 1 is collapsed; with false,
  // its four children are selected too, giving 3 + 4 = 7.
  Tree->SelectAllNodes(true);
  EXPECT_EQ(Tree->SelectedCount(), 3u);
  Tree->ClearSelection();
  int before = Owner.InitCount;
  Tree->SelectAllNodes(false);
  EXPECT_EQ(Tree->SelectedCount(), 7u);
  EXPECT_EQ(Owner.InitCount - before, 4) << "the collapsed children are initialised on the way";
  auto resolved = Tree->SortedSelection(true);
  EXPECT_EQ(resolved.size(), 3u) << "a selected parent stands for its selected children";
  EXPECT_EQ(Tree->SortedSelection(false).size(), 7u);
}

TEST_F(SelectionTest, ShiftClickWithoutAnAnchorStartsAtTheFirstNode)
{
  Tree->TreeOptions()->SetSelectionOptions({toMultiSelect});
  Tree->SetNodeChildCount(nullptr, 5);
  // 0x01 acts as Shift. With no anchor, the range runs from node 0 through node 2, which is three
  // nodes.
  Tree->HandleClickSelection(nullptr, At("2"), 0x01, false);
  EXPECT_EQ(Tree->SelectedCount(), 3u);
  EXPECT_TRUE(At("0")->Has(nfSelected));
  EXPECT_FALSE(At("3")->Has(nfSelected));
  // Ctrl toggles one node.
  Tree->HandleClickSelection(nullptr, At("1"), 0x04, false);
  EXPECT_FALSE(At("1")->Has(nfSelected));
}

TEST_F(SelectionTest, CompactingDropsMarkedEntries)
{
  // alignas(8) keeps bit 0 of the real addresses free, so setting that bit marks an entry.
  // CompactSelection drops marked entries and returns the new count 2, or -1 for an empty list.
  alignas(8) static TLazyNode a, b, c, d;
  auto mark = [](TLazyNode* n) { return reinterpret_cast<PLazyNode>(reinterpret_cast<std::uintptr_t>(n) | 1); };
  std::vector<PLazyNode> v = {&a, mark(&b), mark(&c), &d};
  EXPECT_EQ(TBaseLazyTree::CompactSelection(v, 4), 2);
  EXPECT_EQ(v, (std::vector<PLazyNode>{&a, &d}));
  std::vector<PLazyNode> none;
  EXPECT_EQ(TBaseLazyTree::CompactSelection(none, 0), -1);
}

TEST_F(SelectionTest, TheBandSelectsAndReleasesWhatItCrosses)
{
  Tree->TreeOptions()->SetSelectionOptions({toMultiSelect, toSimpleDrawSelection});
  Tree->SetNodeChildCount(nullptr, 4);
  // The band is handled while tsDrawSelecting is set; the test clears it again at the end.
  Tree->ChangeStates({tsDrawSelecting}, {});
  Tree->SetBand(TRect(5, 2, 5, 2), TRect(5, 2, 50, 40), false);  // from a point over rows 0 to 2
  EXPECT_TRUE(Tree->HandleBandSelection());
  EXPECT_EQ(Tree->SelectedCount(), 3u);
  // Shrinking the band releases the rows it no longer covers, which leaves only row 0 selected.
  Tree->SetBand(TRect(5, 2, 50, 40), TRect(5, 2, 50, 10), false);  // back to row 0
  EXPECT_TRUE(Tree->HandleBandSelection());
  EXPECT_EQ(Tree->SelectedCount(), 1u);
  // With Ctrl every crossing flips the node.
  Tree->SetBand(TRect(5, 2, 50, 10), TRect(5, 2, 50, 25), true);
  Tree->HandleBandSelection();
  EXPECT_TRUE(At("1")->Has(nfSelected));
  Tree->SetBand(TRect(5, 2, 50, 25), TRect(5, 2, 50, 10), true);
  Tree->HandleBandSelection();
  EXPECT_FALSE(At("1")->Has(nfSelected));
  Tree->ChangeStates({}, {tsDrawSelecting});
}

TEST_F(SelectionTest, HitPositionsLeftToRightAndRightToLeft)
{
  TWideTextTree tree(nullptr);
  TCustomImageList states(nullptr, 16, 16);
  tree.SetStateImages(&states);
  tree.SetNodeChildCount(nullptr, 1);
  tree.SetNodeChildCount(tree.HiddenRoot()->FirstChildNode, 2);
  tree.SetExpanded(tree.HiddenRoot()->FirstChildNode, true);
  // Giving this node a child gives it an expand button, which the leaf above it lacks, so the
  // leaf's x 20 reports only OnItem.
  PLazyNode parent = tree.HiddenRoot()->FirstChildNode->LastChildNode;  // level 1, row 2
  tree.SetNodeChildCount(parent, 1);
  PLazyNode leaf = tree.HiddenRoot()->FirstChildNode->FirstChildNode;  // level 1, row 1
  // The cases set this layout at level 1, from left to right: indent 0–17, button 18–35, margin
  // 36–39, state image 40–57 and label 58–97. From right to left, each span is mirrored as 200 -
  // x, so the button covers 165–182 and the label 103–142.
  struct TCase {
    bool RightToLeft;
    PLazyNode Node;
    int X;
    const char* Expected;
    TAlignment Alignment = taLeftJustify;
  } cases[] = {
      {false, parent, -1, "ToLeft"},
      {false, parent, 0, "OnItem"},
      {false, parent, 17, "OnItem"},
      {false, parent, 18, "OnItem OnButton"},
      {false, parent, 35, "OnItem OnButton"},
      {false, leaf, 20, "OnItem"},
      {false, parent, 36, "OnItem"},  // the margin is no check box without one
      {false, parent, 39, "OnItem"},
      {false, parent, 40, "OnItem OnStateIcon"},
      {false, parent, 57, "OnItem OnStateIcon"},
      {false, parent, 58, "OnItem OnLabel"},
      {false, parent, 97, "OnItem OnLabel"},
      {false, parent, 98, "OnItem RightOfLabel"},
      {true, parent, 170, "OnItem OnButton"},
      {true, parent, 162, "OnItem"},
      {true, parent, 150, "OnItem OnStateIcon"},
      {true, parent, 120, "OnItem OnLabel"},
      {true, parent, 60, "OnItem LeftOfLabel"},
      // Centred in a cell of odd width: the label starts at (58 + 201 - 40) div 2
      // = 109 (truncated), mirrored at (143 - 40) div 2 = 51.
      {false, parent, 108, "OnItem LeftOfLabel", taCenter},
      {false, parent, 109, "OnItem OnLabel", taCenter},
      {false, parent, 148, "OnItem OnLabel", taCenter},
      {false, parent, 149, "OnItem RightOfLabel", taCenter},
      {true, parent, 50, "OnItem LeftOfLabel", taCenter},
      {true, parent, 51, "OnItem OnLabel", taCenter},
      {true, parent, 90, "OnItem OnLabel", taCenter},
      {true, parent, 91, "OnItem RightOfLabel", taCenter},
  };
  // Mirroring and centring are computed from this 201-pixel width.
  tree.SetBounds(0, 0, 201, 100);
  for (const TCase& c : cases) {
    tree.SetBiDiMode(c.RightToLeft ? bdRightToLeft : bdLeftToRight);
    tree.SetAlignment(c.Alignment);
    // Five pixels into the row keeps y off its top edge.
    int y = tree.NodeDisplayRect(c.Node, NoColumn, false).Top + 5;
    TLTHitInfo hit;
    tree.HitTestAt(c.X, y, true, hit);
    EXPECT_EQ(Positions(hit.HitPositions), c.Expected) << (c.RightToLeft ? "rtl " : "") << c.X;
    // A point left of the client finds no node.
    EXPECT_EQ(hit.HitNode, c.X < 0 ? nullptr : c.Node);
  }
  // A node that shows a check box owns the margin and the image.
  tree.TreeOptions()->SetMiscOptions(tree.TreeOptions()->MiscOptions() + toCheckSupport);
  parent->CheckKind = ctCheckBox;
  tree.SetBiDiMode(bdLeftToRight);
  TLTHitInfo hit;
  // x 50 falls in the state image span, which the check box takes over together with the margin.
  tree.HitTestAt(50, tree.NodeDisplayRect(parent, NoColumn, false).Top + 5, true, hit);
  EXPECT_EQ(Positions(hit.HitPositions), "OnItem OnCheckBox");
  // The client is 100 pixels high, so y 80 lies below the rows but inside the client, while y -3
  // lies above it.
  tree.HitTestAt(10, 80, true, hit);
  EXPECT_EQ(Positions(hit.HitPositions), "Nowhere") << "below the rows, inside the client area";
  tree.HitTestAt(10, -3, true, hit);
  EXPECT_EQ(Positions(hit.HitPositions), "Above");

  // In report mode a column other than the main one is only the item: its
  // state image is no target there.
  tree.Header().Columns().Add()->SetWidth(120);
  tree.Header().Columns().Add()->SetWidth(81);
  int y = tree.NodeDisplayRect(parent, NoColumn, false).Top + 5;
  tree.HitTestAt(130, y, true, hit);
  // Before report mode, a point in column 1 still reports the state image.
  EXPECT_EQ(Positions(hit.HitPositions), "OnItem OnStateIcon");
  EXPECT_EQ(hit.HitColumn, 1);
  tree.TreeOptions()->SetMiscOptions(tree.TreeOptions()->MiscOptions() + toReportMode);
  for (int x : {121, 130, 160, 200}) {
    tree.HitTestAt(x, y, true, hit);
    EXPECT_EQ(Positions(hit.HitPositions), "OnItem") << x;
    EXPECT_EQ(hit.HitNode, parent);
  }
  // x 40 lies in column 0, the main column, where the check box still answers.
  tree.HitTestAt(40, y, true, hit);
  EXPECT_EQ(Positions(hit.HitPositions), "OnItem OnCheckBox") << "the main column keeps its parts";
}

// Below the last row there is no node, but the column is still found; past
// the last column there is none (-2).
TEST_F(SelectionTest, APointBelowTheRowsStillFindsItsColumn)
{
  // Two 60-pixel columns cover x 0 to 119 of a 200-pixel client, so x 70 is in column 1 and x 150
  // lies past the last column.
  Tree->SetBounds(0, 0, 200, 100);
  for (int width : {60, 60})
    Tree->Header().Columns().Add()->SetWidth(width);
  Tree->SetNodeChildCount(nullptr, 2);
  TLTHitInfo hit;
  Tree->HitTestAt(70, 50, false, hit);
  EXPECT_EQ(hit.HitNode, nullptr);
  EXPECT_EQ(hit.HitColumn, 1);
  EXPECT_EQ(Positions(hit.HitPositions), "Nowhere");
  Tree->HitTestAt(150, 50, false, hit);
  EXPECT_EQ(hit.HitColumn, InvalidColumn);
  Tree->HitTestAt(70, 10, false, hit);
  EXPECT_EQ(hit.HitNode, At("0"));
  EXPECT_EQ(hit.HitColumn, 1);
}

// A Shift range keeps the selection's rules: a disabled node and, under the
// level constraint, nodes of another level stay out; the anchor stays.
TEST_F(SelectionTest, AShiftRangeSkipsWhatTheConstraintsKeepOut)
{
  Tree->TreeOptions()->SetSelectionOptions({toMultiSelect});
  Tree->SetNodeChildCount(nullptr, 5);
  At("2")->StateBits |= nfDisabled;
  // A plain click sets the anchor at node 0. The Shift range to node 4 then leaves out only the
  // disabled node 2, so 5 - 1 = 4 nodes are selected.
  Tree->HandleClickSelection(nullptr, At("0"), 0, false);
  Tree->HandleClickSelection(At("0"), At("4"), 0x01, false);
  EXPECT_EQ(Tree->SelectedCount(), 4u);
  EXPECT_FALSE(At("2")->Has(nfSelected));
  EXPECT_EQ(Tree->SelectionAnchor(), At("0"));

  Tree->ClearSelection();
  Tree->TreeOptions()->SetSelectionOptions({toMultiSelect, toLevelSelectConstraint});
  Tree->SetNodeChildCount(At("1"), 2);
  // Expanding node 1 shows its two children between nodes 1 and 2, so the range from 0 to 3
  // crosses them.
  Tree->SetExpanded(At("1"), true);
  Tree->HandleClickSelection(nullptr, At("0"), 0, false);
  Tree->HandleClickSelection(At("0"), At("3"), 0x01, false);
  EXPECT_TRUE(At("1")->Has(nfSelected));
  EXPECT_FALSE(At("1.0")->Has(nfSelected)) << "a child is of another level";
  EXPECT_TRUE(At("3")->Has(nfSelected));
}

// A selected node with the focused column at -1 or on a hidden column gives
// the focus to the main column, or the first visible one when that is hidden.
TEST_F(SelectionTest, SelectingMovesAFocusedColumnOffTheHiddenOrNone)
{
  for (int i = 0; i < 3; ++i)
    Tree->Header().Columns().Add()->SetWidth(50);
  // The test makes three 50-pixel columns with column 1 as the main one, and the first selection
  // moves the focus onto it.
  Tree->Header().SetMainColumn(1);
  Tree->SetNodeChildCount(nullptr, 3);
  Tree->SetNodeSelected(At("0"), true);
  EXPECT_EQ(Tree->FocusedColumn(), 1);
  TLazyTreeColumn* main = Tree->Header().Columns().Item(1);
  // With the main column hidden, the next selection gives the focus to column 0, the first visible
  // one.
  main->SetOptions(main->Options() - coVisible);
  Tree->SetNodeSelected(At("1"), true);
  EXPECT_EQ(Tree->FocusedColumn(), 0);
}
