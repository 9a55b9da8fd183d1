#include "TreeTestSupport.h"

#include <algorithm>

#include "controls/vtree/LazyTreeErrors.h"
#include "controls/vtree/LazyTreeHeader.h"

namespace {

// Compares nodes by a key kept per node; equal keys keep their order.
struct TKeys {
  std::map<PLazyNode, int> Key;
  std::vector<TColumnIndex> Columns;  // the column of each comparison
  void Compare(TBaseLazyTree*, PLazyNode A, PLazyNode B, TColumnIndex Column, int& Result)
  {
    Columns.push_back(Column);
    Result = Key[A] - Key[B];
  }
};

// Answers OnNodeMoving as told and counts the questions.
struct TMoveRefuser {
  bool Allow = false;
  int Asked = 0;
  void Moving(TBaseLazyTree*, PLazyNode, PLazyNode, bool& Allowed)
  {
    ++Asked;
    Allowed = Allow;
  }
};

class SortMoveTest : public TreeFixture {
protected:
  // Children of a node as the names the test gave them.
  std::vector<std::string> Labels(PLazyNode Parent)
  {
    std::vector<std::string> out;
    for (PLazyNode n = Parent->FirstChildNode; n; n = n->FollowingSibling)
      out.push_back(Label.count(n) ? Label[n] : "?");
    return out;
  }
  std::map<PLazyNode, std::string> Label;
};

}  // namespace

TEST_F(SortMoveTest, SortingIsStableInBothDirections)
{
  TKeys keys;
  Tree->OnCompareNodes = TLTCompareEvent(&keys, &TKeys::Compare);
  Tree->SetNodeChildCount(nullptr, 4);
  const char* names[] = {"3", "1", "2", "1'"};
  int values[] = {3, 1, 2, 1};
  for (int i = 0; i < 4; ++i) {
    Label[At(std::to_string(i))] = names[i];
    keys.Key[At(std::to_string(i))] = values[i];
  }
  Tree->SortChildren(nullptr, NoColumn, sdAscending);
  EXPECT_EQ(Labels(Tree->HiddenRoot()), (std::vector<std::string>{"1", "1'", "2", "3"}));
  std::uint32_t index = 0;
  PLazyNode prior = nullptr;
  for (PLazyNode n = Tree->FirstTopLevelNodeRaw(); n; prior = n, n = n->FollowingSibling) {
    EXPECT_EQ(n->SiblingIndex, index++);
    EXPECT_EQ(n->PriorSibling, prior);
  }
  EXPECT_EQ(Tree->HiddenRoot()->LastChildNode, prior);
  Tree->SortChildren(nullptr, NoColumn, sdDescending);
  EXPECT_EQ(Labels(Tree->HiddenRoot()), (std::vector<std::string>{"3", "2", "1", "1'"}));
}

TEST_F(SortMoveTest, MovingANodeBelowItselfFailsAndChangesNothing)
{
  Tree->SetNodeChildCount(nullptr, 2);
  Tree->SetNodeChildCount(At("0"), 2);
  PLazyNode source = At("0"), target = At("0.1");
  try {
    Tree->MoveNodeTo(source, target, amAddChildLast, false);
    FAIL() << "no error";
  } catch (const ELazyTreeError& e) {
    EXPECT_EQ(e.HelpContext(), hcTFWrongMoveError);
  }
  EXPECT_EQ(At("0.1"), target);
  EXPECT_EQ(Tree->HiddenRoot()->SubtreeCount, 5u);
}

// Children moved with ChildrenOnly keep their order, whatever the mode and
// whether they move within the tree or into another one.
TEST_F(SortMoveTest, MovedChildrenKeepTheirOrderInEveryPath)
{
  for (TLTNodeAttachMode mode : {amInsertBefore, amInsertAfter, amAddChildFirst, amAddChildLast}) {
    for (bool otherTree : {false, true}) {
      SCOPED_TRACE(std::to_string(int(mode)) + (otherTree ? " other tree" : " same tree"));
      TBaseLazyTree* source = NewTree();
      TBaseLazyTree* target = otherTree ? NewTree() : source;
      source->SetNodeChildCount(nullptr, 1);
      source->SetNodeChildCount(At("0", source), 3);
      int h = 20;
      for (PLazyNode c = At("0", source)->FirstChildNode; c; c = c->FollowingSibling)
        source->SetNodeHeight(c, h++);  // heights tell the children apart, also after a copy
      PLazyNode anchorParent;
      if (otherTree) {
        target->SetNodeChildCount(nullptr, 1);
        target->SetNodeChildCount(At("0", target), 2);
        anchorParent = At("0", target);
      } else {
        source->SetNodeChildCount(nullptr, 2);
        source->SetNodeChildCount(At("1", source), 2);
        anchorParent = At("1", source);
      }
      PLazyNode anchor = (mode == amAddChildFirst || mode == amAddChildLast) ? anchorParent
                                                                            : anchorParent->FirstChildNode;
      Owner.Clear();
      source->MoveNodeTo(At("0", source), anchor, mode, true);
      EXPECT_EQ(At("0", source)->ChildCount, 0u);
      EXPECT_EQ(Owner.Count("moved"), 3);
      std::vector<int> heights;
      PLazyNode parent = (mode == amAddChildFirst || mode == amAddChildLast) ? anchor : anchor->ParentNode;
      for (PLazyNode c = parent->FirstChildNode; c; c = c->FollowingSibling)
        if (c->NodeHeight >= 20)
          heights.push_back(c->NodeHeight);
      EXPECT_EQ(heights, (std::vector<int>{20, 21, 22}));
      std::uint32_t index = 0;
      for (PLazyNode c = parent->FirstChildNode; c; c = c->FollowingSibling)
        EXPECT_EQ(c->SiblingIndex, index++);
    }
  }
}

TEST_F(SortMoveTest, AMoveIntoAnotherTreeNeverReportsTheFreedSource)
{
  Owner.CheckFreed = true;
  TBaseLazyTree* other = NewTree();
  Tree->SetNodeChildCount(nullptr, 2);
  Tree->SetNodeChildCount(At("1"), 1);
  other->SetNodeChildCount(nullptr, 1);
  Owner.Clear();
  Tree->MoveNodeTo(At("1.0"), At("0", other), amAddChildLast, false);
  EXPECT_EQ(At("1")->ChildCount, 0u);
  EXPECT_EQ(At("0", other)->ChildCount, 1u);
  EXPECT_EQ(Owner.Journal.back(), "structure 1 6") << "the source's former parent is reported";
}

TEST_F(SortMoveTest, AutoSortAtTheEndOfAnUpdateFollowsTheHeadersSortColumnAndDirection)
{
  TKeys keys;
  Tree->OnCompareNodes = TLTCompareEvent(&keys, &TKeys::Compare);
  Tree->Header().Columns().Add();
  Tree->Header().Columns().Add();
  Tree->Header().SetSortColumn(1);
  Tree->Header().SetSortDirection(sdDescending);
  Tree->TreeOptions()->SetAutoOptions(Tree->TreeOptions()->AutoOptions() + toAutoSort);
  Tree->BeginUpdate();
  Tree->SetNodeChildCount(nullptr, 3);
  for (int i = 0; i < 3; ++i) {
    Label[At(std::to_string(i))] = std::to_string(i);
    keys.Key[At(std::to_string(i))] = i;
  }
  EXPECT_TRUE(keys.Columns.empty()) << "nothing is sorted inside the update";
  Tree->EndUpdate();
  EXPECT_EQ(Labels(Tree->HiddenRoot()), (std::vector<std::string>{"2", "1", "0"}));
  ASSERT_FALSE(keys.Columns.empty());
  EXPECT_EQ(std::count(keys.Columns.begin(), keys.Columns.end(), 1), std::ptrdiff_t(keys.Columns.size()));
  // New children outside an update are sorted the same way.
  keys.Columns.clear();
  Tree->SetNodeChildCount(At("0"), 2);
  EXPECT_EQ(keys.Columns, std::vector<TColumnIndex>{1});
}

// Every level is sorted; a pending edit start is dropped first; a column
// below -1 sorts nothing.
TEST_F(SortMoveTest, SortingTheWholeTreeSortsEveryLevel)
{
  TKeys keys;
  Tree->OnCompareNodes = TLTCompareEvent(&keys, &TKeys::Compare);
  Tree->SetNodeChildCount(nullptr, 3);
  for (int i = 0; i < 3; ++i) {
    Tree->SetNodeChildCount(At(std::to_string(i)), 3);
    keys.Key[At(std::to_string(i))] = i;
    for (int j = 0; j < 3; ++j)
      keys.Key[At(std::to_string(i) + "." + std::to_string(j))] = j;
  }
  PLazyNode top0 = At("0"), child00 = At("0.0");
  Tree->ChangeStates({tsEditPending}, {});
  Tree->SortWholeTree(NoColumn, sdDescending, true);
  EXPECT_FALSE(Tree->TreeStates().Contains(tsEditPending));
  EXPECT_EQ(Tree->HiddenRoot()->LastChildNode, top0);
  for (PLazyNode t = Tree->HiddenRoot()->FirstChildNode; t; t = t->FollowingSibling)
    EXPECT_EQ(keys.Key[t->FirstChildNode], 2);
  EXPECT_EQ(top0->LastChildNode, child00);
  // Column below -1: nothing.
  Tree->SortWholeTree(-2, sdAscending, true);
  EXPECT_EQ(Tree->HiddenRoot()->LastChildNode, top0);
}

// The children of a node moved before the node itself become its siblings
// ahead of it; a node moved onto itself stays.
TEST_F(SortMoveTest, ChildrenMovedBeforeTheirParentBecomeItsElderSiblings)
{
  Tree->SetNodeChildCount(nullptr, 2);
  Tree->SetNodeChildCount(At("1"), 2);
  PLazyNode parent = At("1"), first = At("1.0"), second = At("1.1");
  Tree->MoveNodeTo(parent, parent, amInsertBefore, true);
  EXPECT_EQ(parent->ChildCount, 0u);
  EXPECT_EQ((std::vector<PLazyNode>{At("1"), At("2"), At("3")}), (std::vector<PLazyNode>{first, second, parent}));
  Tree->MoveNodeTo(parent, parent, amAddChildLast, false);
  EXPECT_EQ(At("3"), parent);
}

// A move the owner refuses, within the tree or into another one, changes
// nothing and reports nothing; a read-only tree does not even ask.
TEST_F(SortMoveTest, ARefusedMoveOrAReadOnlyTreeChangesNothing)
{
  TMoveRefuser refuser;
  Tree->OnNodeMoving = TLTNodeMovingEvent(&refuser, &TMoveRefuser::Moving);
  TBaseLazyTree* other = NewTree();
  Tree->SetNodeChildCount(nullptr, 2);
  other->SetNodeChildCount(nullptr, 1);
  PLazyNode first = At("0");
  Owner.Clear();
  Tree->MoveNodeTo(first, At("1"), amInsertAfter, false);
  Tree->MoveNodeTo(first, At("0", other), amAddChildLast, false);
  EXPECT_EQ(refuser.Asked, 2);
  EXPECT_EQ(At("0"), first);
  EXPECT_EQ(other->HiddenRoot()->SubtreeCount, 2u);
  EXPECT_EQ(Owner.Count("moved"), 0);
  Tree->TreeOptions()->SetMiscOptions(Tree->TreeOptions()->MiscOptions() + toReadOnly);
  refuser.Allow = true;
  Tree->MoveNodeTo(first, At("1"), amInsertAfter, false);
  EXPECT_EQ(At("0"), first);
  EXPECT_EQ(refuser.Asked, 2);
}

// Sorting with DoInit first makes the children of a node that has some and
// initialises each; without it, children not made yet stay unmade.
TEST_F(SortMoveTest, SortingWithDoInitMakesAndInitialisesTheChildren)
{
  Tree->SetNodeChildCount(nullptr, 1);
  Owner.ChildCounts[At("0")] = 3;
  Owner.InitStates[At("0")] = {ivsHasChildren};
  Tree->FirstTopLevelNode();
  Tree->SortChildren(At("0"), NoColumn, sdAscending, false);
  EXPECT_EQ(At("0")->ChildCount, 0u);
  Tree->SortChildren(At("0"), NoColumn, sdAscending, true);
  EXPECT_EQ(At("0")->ChildCount, 3u);
  for (PLazyNode c = At("0")->FirstChildNode; c; c = c->FollowingSibling)
    EXPECT_TRUE(c->Has(nfInitialized));
}

// Under toAutoSort a new sort direction re-sorts the tree also when no column
// is the sort column (a tree without columns sorts on -1).
TEST_F(SortMoveTest, ANewSortDirectionReSortsATreeWithoutColumns)
{
  TKeys keys;
  Tree->OnCompareNodes = TLTCompareEvent(&keys, &TKeys::Compare);
  Tree->SetNodeChildCount(nullptr, 3);
  for (int i = 0; i < 3; ++i) {
    Label[At(std::to_string(i))] = std::to_string(i);
    keys.Key[At(std::to_string(i))] = i;
  }
  Tree->TreeOptions()->SetAutoOptions(Tree->TreeOptions()->AutoOptions() + toAutoSort);
  Tree->Header().SetSortDirection(sdDescending);
  EXPECT_EQ(Labels(Tree->HiddenRoot()), (std::vector<std::string>{"2", "1", "0"}));
  ASSERT_FALSE(keys.Columns.empty());
  EXPECT_EQ(keys.Columns.front(), NoColumn);
}
