// Bringing a node into view and the scroll ranges of a tree on a shown form:
// the focused cell is what comes into view, and offsets follow a range that
// shrank under them.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "HostLikeTree.h"
#include "TreeTestSupport.h"
#include "controls/vtree/LazyTreeHeader.h"
#include "platform/classes/forms/Application.h"
#include "platform/classes/forms/Form.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/win/win.h"

namespace {

class ViewAndRangeTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    Tree = std::make_unique<THostLikeTree>(nullptr);
    Stage.Open(TRect(0, 0, 320, 240), Tree.get(), TRect(0, 0, 300, 200));
    Tree->SetBorderStyle(bsNone);  // client pixels are window pixels
    Stage.Form->Show();
    Pump();
  }
  void TearDown() override
  {
    Stage.Close(Tree.get());
    Tree.reset();
  }
  void Pump() { Application()->ProcessMessages(); }
  PLazyNode Top(unsigned Index) { return TopLevelNode(Tree.get(), Index); }
  void AddColumns(int Count, int Width)
  {
    for (int i = 0; i < Count; ++i)
      Tree->Header().Columns().Add()->SetWidth(Width);
  }
  bool InsideClient(const TRect& R) { return R.Left >= 0 && R.Right <= Tree->ClientWidth() && R.Top >= 0 && R.Bottom <= Tree->ClientHeight(); }

  TInputStage Stage;
  std::unique_ptr<THostLikeTree> Tree;
};

}  // namespace

// Three columns of 160 pixels: the third cell lies right of a 300-pixel
// client area until the tree scrolls sideways to it.
TEST_F(ViewAndRangeTest, TheFocusedCellRightOfTheClientAreaIsScrolledIntoView)
{
  AddColumns(3, 160);
  Tree->SetRootNodeCount(3);
  PLazyNode node = Top(1);
  Tree->SetFocusedNode(node);
  Tree->SetFocusedColumn(2);
  EXPECT_LT(Tree->OffsetX(), 0) << "a new focused column scrolls its cell into view";
  EXPECT_TRUE(InsideClient(Tree->NodeDisplayRect(node, 2, true)));

  Tree->SetOffsetX(0);
  EXPECT_FALSE(Tree->BringNodeIntoView(node, false, false)) << "the row is in view; sideways was not asked";
  EXPECT_EQ(Tree->OffsetX(), 0);
  EXPECT_TRUE(Tree->BringNodeIntoView(node, false, true));
  EXPECT_TRUE(InsideClient(Tree->NodeDisplayRect(node, 2, true)));
  // Back to the first column: its cell now lies left of the client area.
  Tree->SetFocusedColumn(0);
  EXPECT_EQ(Tree->OffsetX(), 0);
}

// Tab walks the cells into the third column: its cell comes into view.
TEST_F(ViewAndRangeTest, TabbingToAFarColumnScrollsItsCellIntoView)
{
  AddColumns(3, 160);
  Tree->TreeOptions()->SetSelectionOptions(Tree->TreeOptions()->SelectionOptions() + toExtendedFocus);
  Tree->SetWantTabs(true);  // else the form takes Tab to move between controls
  Tree->SetRootNodeCount(3);
  Tree->SetFocus();
  Tree->SetFocusedNode(Top(1));
  Tree->SetFocusedColumn(0);
  for (int i = 0; i < 2; ++i) {
    THeadlessDisplay::Current()->PressKey(VK_TAB, 9);
    Pump();
  }
  ASSERT_EQ(Tree->FocusedColumn(), 2);
  EXPECT_TRUE(InsideClient(Tree->NodeDisplayRect(Top(1), 2, true)));
}

// Without header columns a horizontal bar that is still to come takes its
// height off the room at the bottom; with columns, or with rows that fit,
// the row ends at the client's bottom.
TEST_F(ViewAndRangeTest, ABottomRowKeepsClearOfAHorizontalBarStillToCome)
{
  struct TCase {
    unsigned Indent;
    int Columns;
    int BarRoom;  // taken off the client height
  } cases[] = {{18, 0, 0}, {400, 0, GetSystemMetrics(SM_CYHSCROLL)}, {400, 2, 0}};
  for (const TCase& c : cases) {
    Tree->Header().Columns().Clear();
    AddColumns(c.Columns, 200);
    // No horizontal bar ever shows: the rows stay wider than the client area.
    Tree->ScrollBarOptions()->SetScrollBars(ssVertical);
    Tree->SetIndent(c.Indent);
    Tree->SetRootNodeCount(0);
    Tree->SetRootNodeCount(30);
    Tree->UpdateScrollBars(true);
    ASSERT_EQ(Tree->RangeX() > Tree->ClientWidth(), c.Indent > 18);
    PLazyNode below = Top(20);
    EXPECT_TRUE(Tree->BringNodeIntoView(below, false, false));
    EXPECT_EQ(Tree->NodeDisplayRect(below, NoColumn, false).Bottom, Tree->ClientHeight() - c.BarRoom)
        << "indent " << c.Indent << ", columns " << c.Columns;
  }
}

// A tree scrolled to its end whose content shrinks shows its rows again at
// once, downwards as sideways.
TEST_F(ViewAndRangeTest, OffsetsFollowARangeThatShrank)
{
  Tree->SetRootNodeCount(100);
  Tree->SetOffsetY(-100000);
  ASSERT_LT(Tree->OffsetY(), -1000);
  Tree->SetRootNodeCount(3);
  EXPECT_EQ(Tree->OffsetY(), 0);
  EXPECT_EQ(Tree->TopNode(), Top(0));

  AddColumns(3, 200);
  Tree->SetOffsetX(-1000);
  ASSERT_EQ(Tree->OffsetX(), Tree->ClientWidth() - 600);
  for (int i = 0; i < 3; ++i)
    Tree->Header().Columns().Item(i)->SetWidth(60);
  EXPECT_EQ(Tree->OffsetX(), 0);
  EXPECT_EQ(Tree->NodeDisplayRect(Top(0), 0, false).Left, 0);
}

// Deleting a row from a tree scrolled to its end moves every row down: the
// whole client area is painted again, not only the uncovered band and the
// rows from the parent on. (Without scroll bars, whose redrawing would mark
// the whole window anyway.)
TEST_F(ViewAndRangeTest, ADeletionThatMovesTheOffsetsRepaintsEverything)
{
  Tree->ScrollBarOptions()->SetScrollBars(ssNone);
  Tree->SetRootNodeCount(30);
  Tree->SetNodeChildCount(Top(28), 2);
  Tree->SetExpanded(Top(28), true);
  Tree->SetOffsetY(-100000);
  int before = Tree->OffsetY();
  ASSERT_GT(Tree->NodeDisplayRect(Top(28), NoColumn, false).Top, 100) << "the parent's row is in view";
  Pump();
  Tree->RemoveNode(Top(28)->LastChildNode);
  EXPECT_EQ(Tree->OffsetY(), before + 18);
  HRGN dirty = CreateRectRgn(0, 0, 0, 0);
  GetUpdateRgn(Tree->Handle(), dirty, FALSE);
  EXPECT_TRUE(PtInRegion(dirty, 10, 60)) << "a row between the band and the parent";
  DeleteObject(dirty);
}

// Under toAutoScrollOnExpand an expanded node shows its children: a subtree
// taller than the client area goes to the top, a shorter one is scrolled up
// until its last child is in view.
TEST_F(ViewAndRangeTest, AnExpansionScrollsItsChildrenIntoView)
{
  Tree->TreeOptions()->SetAutoOptions(Tree->TreeOptions()->AutoOptions() + toAutoScrollOnExpand);
  struct TCase {
    Cardinal Children;
    bool ToTop;
  } cases[] = {{3, false}, {20, true}};
  for (const TCase& c : cases) {
    Tree->SetRootNodeCount(0);
    Tree->SetRootNodeCount(10);
    PLazyNode node = Top(9);
    Tree->SetNodeChildCount(node, c.Children);
    ASSERT_EQ(Tree->OffsetY(), 0);
    Tree->ToggleExpansion(node);
    if (c.ToTop)
      EXPECT_EQ(Tree->NodeDisplayRect(node, NoColumn, false).Top, 0) << c.Children;
    else
      EXPECT_EQ(Tree->NodeDisplayRect(node->LastChildNode, NoColumn, false).Bottom, Tree->ClientHeight()) << c.Children;
  }
}

// Rows that fit leave no vertical bar, unless it is always to be seen; a bar
// that goes keeps no range behind.
TEST_F(ViewAndRangeTest, ABarShowsWhileThereIsSomethingToScrollOrWhenAlwaysVisible)
{
  auto barShown = [&] { return (GetWindowLongPtr(Tree->Handle(), GWL_STYLE) & WS_VSCROLL) != 0; };
  struct TCase {
    Cardinal Rows;
    bool AlwaysVisible;
    bool Shown;
  } cases[] = {{3, false, false}, {3, true, true}, {30, false, true}, {30, true, true}};
  for (const TCase& c : cases) {
    Tree->ScrollBarOptions()->SetAlwaysVisible(c.AlwaysVisible);
    Tree->SetRootNodeCount(0);
    Tree->SetRootNodeCount(c.Rows);
    Tree->UpdateScrollBars(true);
    EXPECT_EQ(barShown(), c.Shown) << c.Rows << " rows, always visible " << c.AlwaysVisible;
    SCROLLINFO info{};
    info.fMask = SIF_RANGE;
    GetScrollInfo(Tree->Handle(), SB_VERT, &info);
    EXPECT_EQ(info.nMax, c.Shown ? Tree->RangeY() : 0) << c.Rows << " rows, always visible " << c.AlwaysVisible;
  }
}

// A column repaint marks the column's band across the client area (where the
// column is on screen), and nothing while an update runs or for a column
// that does not exist.
TEST_F(ViewAndRangeTest, RepaintColumnMarksTheColumnsBandOnly)
{
  AddColumns(3, 80);
  Tree->SetRootNodeCount(3);
  Tree->SetOffsetX(0);
  Pump();
  auto dirtyAt = [&](int X) {
    HRGN dirty = CreateRectRgn(0, 0, 0, 0);
    GetUpdateRgn(Tree->Handle(), dirty, FALSE);
    bool in = PtInRegion(dirty, X, Tree->ClientHeight() - 2);
    DeleteObject(dirty);
    return in;
  };
  Tree->RepaintColumn(1);
  EXPECT_FALSE(dirtyAt(79));
  EXPECT_TRUE(dirtyAt(80));
  EXPECT_TRUE(dirtyAt(159));
  EXPECT_FALSE(dirtyAt(160));
  Pump();

  Tree->RepaintColumn(3);
  TRect none;
  EXPECT_FALSE(GetUpdateRect(Tree->Handle(), &none, FALSE)) << "no such column";
  Tree->BeginUpdate();
  Tree->RepaintColumn(0);
  EXPECT_FALSE(GetUpdateRect(Tree->Handle(), &none, FALSE)) << "while updating";
  Tree->EndUpdate();
  Pump();

  // Scrolled sideways, the band follows the column on screen.
  for (int i = 0; i < 3; ++i)
    Tree->Header().Columns().Item(i)->SetWidth(200);
  Tree->SetOffsetX(-100);
  ASSERT_EQ(Tree->OffsetX(), -100);
  Pump();
  Tree->RepaintColumn(1);
  EXPECT_FALSE(dirtyAt(99));
  EXPECT_TRUE(dirtyAt(100));
}

// Redrawing a node now paints its row before the call returns and leaves
// nothing to paint behind; a plain repaint only marks the row.
TEST_F(ViewAndRangeTest, RedrawNodeNowPaintsTheRowAtOnce)
{
  struct TPainted {
    std::vector<PLazyNode> Nodes;
    void After(TBaseLazyTree*, TCanvas*, PLazyNode Node, TRect) { Nodes.push_back(Node); }
  } painted;
  Tree->SetRootNodeCount(5);
  Pump();
  Tree->OnAfterItemPaint = TLTAfterItemPaintEvent(&painted, &TPainted::After);
  TRect dirty;
  Tree->RepaintNode(Top(2));
  EXPECT_TRUE(painted.Nodes.empty());
  ASSERT_TRUE(GetUpdateRect(Tree->Handle(), &dirty, FALSE));
  Pump();
  painted.Nodes.clear();

  Tree->RedrawNodeNow(Top(3));
  EXPECT_EQ(painted.Nodes, std::vector<PLazyNode>{Top(3)});
  EXPECT_FALSE(GetUpdateRect(Tree->Handle(), &dirty, FALSE));
  Tree->RedrawNodeNow(nullptr);  // nothing to redraw
  Tree->OnAfterItemPaint = nullptr;
}

namespace {

// Rows of 60 pixels without an image of their own.
class TFixedWidthTree : public TBaseLazyTree {
public:
  using TBaseLazyTree::TBaseLazyTree;
  int DoGetNodeWidth(PLazyNode, TColumnIndex, TCanvas*) override { return 60; }
};

}  // namespace

// Without columns the horizontal range makes room for the state and normal
// images whenever their lists are set, whether or not a row shows one, so
// that the range does not jump when an image comes or goes.
TEST_F(ViewAndRangeTest, TheWidestRowHasRoomForEveryImageListThatIsSet)
{
  TFixedWidthTree tree(nullptr);
  TInputStage stage;
  stage.Open(TRect(0, 0, 320, 240), &tree, TRect(0, 0, 300, 200));
  stage.Form->Show();
  tree.SetIndent(18);
  tree.SetMargin(4);
  tree.SetRootNodeCount(3);
  TCustomImageList normal(nullptr, 16, 16), state(nullptr, 12, 12);
  const struct {
    bool Normal, State;
    int Range;  // one level under toShowRoot (18) + images + 60 + 2 x 4
  } cases[] = {{false, false, 86}, {true, false, 104}, {false, true, 100}, {true, true, 118}};
  for (const auto& c : cases) {
    tree.SetImages(c.Normal ? &normal : nullptr);
    tree.SetStateImages(c.State ? &state : nullptr);
    tree.UpdateScrollBars(false);
    EXPECT_EQ(tree.RangeX(), c.Range) << "normal " << c.Normal << ", state " << c.State;
  }
  tree.SetImages(nullptr);
  tree.SetStateImages(nullptr);
  stage.Close(&tree);
}
