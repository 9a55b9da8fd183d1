#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

#include "TreeTestSupport.h"

#include "controls/vtree/PositionCache.h"

namespace {

class PositionsTest : public TreeFixture {
protected:
  bool WaitForCache(TBaseLazyTree* T)
  {
    for (int i = 0; i < 2000; ++i) {
      if (T->UseCache())
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

  // Rows of 18 and 30 pixels, a hidden node and a collapsed parent:
  // 0 (18), 1 (30, expanded: 1.0 (18), 1.1 hidden), 2 (18, collapsed with children), 3 (18).
  void BuildFixture(TBaseLazyTree* T, Cardinal Padding = 0)
  {
    T->SetNodeChildCount(nullptr, 4 + Padding);
    T->SetNodeHeight(At("1", T), 30);
    T->SetNodeChildCount(At("1", T), 2);
    T->SetExpanded(At("1", T), true);
    T->SetNodeVisible(At("1.1", T), false);
    T->SetNodeChildCount(At("2", T), 3);
  }
};

}  // namespace

TEST_F(PositionsTest, NodeAtOffsetWithAndWithoutTheCache)
{
  struct TCase {
    int Y;
    const char* Node;
    int Top;
  } cases[] = {{-5, "0", 0}, {0, "0", 0}, {17, "0", 0}, {18, "1", 18}, {47, "1", 18},
               {48, "1.0", 48}, {65, "1.0", 48}, {66, "2", 66}, {84, "3", 84}};
  TBaseLazyTree* cached = NewTree();
  BuildFixture(Tree);
  BuildFixture(cached, 2100);  // the same first rows, followed by enough for a cache
  ASSERT_TRUE(WaitForCache(cached));
  for (TBaseLazyTree* t : {Tree, cached}) {
    for (const TCase& c : cases) {
      int top = -1;
      EXPECT_EQ(TTreeOwner::Name(t->NodeAtOffset(c.Y, false, &top)), c.Node) << c.Y;
      EXPECT_EQ(top, c.Top) << c.Y;
      EXPECT_EQ(t->NodeAtPoint(500, c.Y), t->NodeAtPoint(0, c.Y)) << "X plays no part";
    }
  }
  EXPECT_EQ(Tree->NodeAtOffset(102, false), nullptr) << "below the last row";
}

TEST_F(PositionsTest, TheCacheHoldsOneEntryPerTwoThousandShownNodes)
{
  struct TCase {
    Cardinal Count;
    std::size_t Entries;
  } cases[] = {{2000, 0}, {2001, 2}, {4001, 3}};
  for (const TCase& c : cases) {
    TBaseLazyTree* t = NewTree();
    t->SetNodeChildCount(nullptr, c.Count);
    if (c.Entries == 0) {
      EXPECT_FALSE(t->UseCache());
      continue;
    }
    ASSERT_TRUE(WaitForCache(t));
    const auto& cache = t->PositionCache();
    ASSERT_EQ(cache.size(), c.Entries) << c.Count;
    EXPECT_EQ(cache[0].Node, At("0", t));
    EXPECT_EQ(cache[0].AbsoluteTop, 0u);
    EXPECT_EQ(cache[1].Node, At("2000", t));
    EXPECT_EQ(cache[1].AbsoluteTop, 36000u);
  }
}

TEST_F(PositionsTest, ExpandingANodeWithoutChildrenClearsItsFlag)
{
  Tree->SetNodeChildCount(nullptr, 1);
  PLazyNode n = At("0");
  Owner.InitStates[n] = {ivsHasChildren};
  Tree->FirstTopLevelNode();
  Owner.Clear();
  Tree->ToggleExpansion(n);
  EXPECT_FALSE(n->Has(nfHasChildren));
  EXPECT_FALSE(n->Has(nfExpanded));
  EXPECT_EQ(Owner.Count("expanded"), 0);
}

TEST_F(PositionsTest, CollapsingWithAutoFreeAsksForTheChildrenAgain)
{
  Tree->TreeOptions()->SetAutoOptions(Tree->TreeOptions()->AutoOptions() + toAutoFreeOnCollapse);
  Tree->SetNodeChildCount(nullptr, 1);
  PLazyNode n = At("0");
  Owner.InitStates[n] = {ivsHasChildren};
  Owner.ChildCounts[n] = 3;
  Tree->FirstTopLevelNode();
  Tree->ToggleExpansion(n);
  Tree->NextVisibleNode(n);  // initialises the first child
  EXPECT_EQ(Owner.InitChildrenCount, 1);
  int freed = Owner.FreeCount;
  Tree->ToggleExpansion(n);
  EXPECT_EQ(n->ChildCount, 0u);
  EXPECT_TRUE(n->Has(nfHasChildren));
  EXPECT_EQ(Owner.FreeCount - freed, 1) << "only the initialised child goes through the owner";
  Tree->ToggleExpansion(n);
  EXPECT_EQ(Owner.InitChildrenCount, 2);
  EXPECT_EQ(Tree->VisibleNodeCount(), 4u);
}

namespace {

// Names the nodes the tree asks about expanding and collapsing, in order.
struct TToggleAsker {
  std::string Asked;
  bool Allow = true;
  void Expanding(TBaseLazyTree*, PLazyNode Node, bool& Allowed)
  {
    Asked += " +" + TTreeOwner::Name(Node);
    Allowed = Allow;
  }
  void Collapsing(TBaseLazyTree*, PLazyNode Node, bool& Allowed)
  {
    Asked += " -" + TTreeOwner::Name(Node);
    Allowed = Allow;
  }
};

}  // namespace

// An owner that refuses keeps the node as it is: no toggle, no notice, no
// change of the shown rows.
TEST_F(PositionsTest, AnOwnersRefusalKeepsTheNodeAsItIs)
{
  TToggleAsker asker;
  Tree->OnExpanding = TLTChangingEvent(&asker, &TToggleAsker::Expanding);
  Tree->OnCollapsing = TLTChangingEvent(&asker, &TToggleAsker::Collapsing);
  Tree->SetNodeChildCount(nullptr, 2);
  Tree->SetNodeChildCount(At("0"), 3);
  PLazyNode node = At("0");
  asker.Allow = false;
  Tree->ToggleExpansion(node);
  EXPECT_FALSE(node->Has(nfExpanded));
  EXPECT_EQ(Tree->VisibleNodeCount(), 2u);
  asker.Allow = true;
  Tree->ToggleExpansion(node);
  ASSERT_TRUE(node->Has(nfExpanded));
  asker.Allow = false;
  Tree->ToggleExpansion(node);
  EXPECT_TRUE(node->Has(nfExpanded));
  EXPECT_EQ(Tree->VisibleNodeCount(), 5u);
  EXPECT_EQ(asker.Asked, " +0 +0 -0");
  EXPECT_EQ(Owner.Count("expanded"), 1);
  EXPECT_EQ(Owner.Count("collapsed"), 0);
}

// 0 (0.0 a leaf, 0.1 with 0.1.0 and 0.1.1), 1 (1.0): expanding a subtree asks
// for every node of its walk, leaves too, and stops at the next branch.
TEST_F(PositionsTest, ExpandingASubtreeAsksForEveryNodeOfItsWalk)
{
  TToggleAsker asker;
  Tree->OnExpanding = TLTChangingEvent(&asker, &TToggleAsker::Expanding);
  struct TCase {
    const char* Start;  // "" for the whole tree
    const char* Asked;
  } cases[] = {
      {"0", " +0 +0.0 +0.1 +0.1.0 +0.1.1"},
      {"0.1", " +0.1 +0.1.0 +0.1.1"},
      {"", " +0 +0.0 +0.1 +0.1.0 +0.1.1 +1 +1.0"},
  };
  for (const TCase& c : cases) {
    Tree->ClearTree();
    Tree->SetNodeChildCount(nullptr, 2);
    Tree->SetNodeChildCount(At("0"), 2);
    Tree->SetNodeChildCount(At("0.1"), 2);
    Tree->SetNodeChildCount(At("1"), 1);
    asker.Asked.clear();
    Tree->ExpandSubtree(*c.Start ? At(c.Start) : nullptr);
    EXPECT_EQ(asker.Asked, c.Asked) << c.Start;
    EXPECT_TRUE(At("0.1")->Has(nfExpanded));
    EXPECT_EQ(At("1")->Has(nfExpanded), !*c.Start);
  }
}

// Collapsing starts at the last shown descendant: an expanded node inside a
// collapsed branch keeps its expansion and is not asked about.
TEST_F(PositionsTest, CollapsingASubtreeLeavesWhatIsNotShown)
{
  TToggleAsker asker;
  Tree->OnCollapsing = TLTChangingEvent(&asker, &TToggleAsker::Collapsing);
  Tree->SetNodeChildCount(nullptr, 2);
  Tree->SetNodeChildCount(At("0"), 2);
  Tree->SetNodeChildCount(At("0.0"), 1);
  Tree->SetNodeChildCount(At("0.1"), 1);
  Tree->SetNodeChildCount(At("0.1.0"), 1);
  for (const char* path : {"0", "0.0", "0.1.0"})
    Tree->SetExpanded(At(path), true);
  Tree->CollapseSubtree(At("0"));
  EXPECT_EQ(asker.Asked, " -0.0 -0");
  EXPECT_TRUE(At("0.1.0")->Has(nfExpanded));
  EXPECT_FALSE(At("0")->Has(nfExpanded));
  EXPECT_EQ(Tree->VisibleNodeCount(), 2u);
}

namespace {

// Every node's text is 48 pixels wide.
class TFixedTextTree : public TBaseLazyTree {
public:
  using TBaseLazyTree::TBaseLazyTree;
  int DoGetNodeWidth(PLazyNode, TColumnIndex, TCanvas*) override { return 48; }
};

}  // namespace

// The text rectangle of a top-level node in a tree of Width pixels: it starts
// after the margin (4) and the root's indent (18), at the reading start,
// and takes the text's width by the alignment when the text fits.
TEST_F(PositionsTest, TheTextRectangleFollowsAlignmentAndReadingOrder)
{
  struct TCase {
    int Width;
    TAlignment Alignment;
    TBiDiMode BiDi;
    bool Unclipped;
    int Left, Right;
  } cases[] = {
      {200, taLeftJustify, bdLeftToRight, false, 22, 70},
      {200, taRightJustify, bdLeftToRight, false, 152, 200},
      {200, taCenter, bdLeftToRight, false, 87, 135},
      {200, taLeftJustify, bdRightToLeft, false, 130, 178},
      {200, taRightJustify, bdRightToLeft, false, 0, 48},
      {60, taLeftJustify, bdLeftToRight, false, 22, 60},  // cut by the cell
      {60, taLeftJustify, bdLeftToRight, true, 22, 70},
      {60, taRightJustify, bdLeftToRight, true, 12, 60},
  };
  TFixedTextTree tree(nullptr);
  tree.SetNodeChildCount(nullptr, 1);
  PLazyNode node = tree.HiddenRoot()->FirstChildNode;
  for (const TCase& c : cases) {
    tree.SetBounds(0, 0, c.Width, 100);
    tree.SetAlignment(c.Alignment);
    tree.SetBiDiMode(c.BiDi);
    TRect r = tree.NodeDisplayRect(node, NoColumn, true, c.Unclipped);
    EXPECT_EQ(r.Left, c.Left) << c.Width << " " << int(c.Alignment) << " " << int(c.BiDi) << " " << c.Unclipped;
    EXPECT_EQ(r.Right, c.Right) << c.Width << " " << int(c.Alignment) << " " << int(c.BiDi) << " " << c.Unclipped;
    EXPECT_EQ(r.Top, 0);
    EXPECT_EQ(r.Bottom, 18);
  }
}

// A reset node loses its children and its initialisation: the owner is
// told, and asked for the node again when it is next reached. Without a
// node the whole tree goes.
TEST_F(PositionsTest, AResetNodeIsAskedForAgain)
{
  struct TResets {
    std::vector<PLazyNode> Nodes;
    void Reset(TBaseLazyTree*, PLazyNode Node) { Nodes.push_back(Node); }
  } resets;
  Tree->OnResetNode = TLTChangeEvent(&resets, &TResets::Reset);
  Tree->SetNodeChildCount(nullptr, 2);
  PLazyNode node = At("0");
  Owner.InitStates[node] = {ivsHasChildren};
  Owner.ChildCounts[node] = 2;
  Tree->ToggleExpansion(node);
  ASSERT_EQ(Tree->VisibleNodeCount(), 4u);
  int inits = Owner.InitCount;
  Tree->ResetNode(node);
  EXPECT_EQ(resets.Nodes, std::vector<PLazyNode>{node});
  EXPECT_EQ(node->ChildCount, 0u);
  EXPECT_FALSE(node->Has(nfInitialized) || node->Has(nfExpanded) || node->Has(nfHasChildren));
  EXPECT_EQ(Tree->VisibleNodeCount(), 2u);
  EXPECT_EQ(Tree->RangeY(), 2 * int(Tree->DefaultNodeHeight()));
  Tree->ToggleExpansion(node);
  EXPECT_EQ(Owner.InitCount, inits + 1);
  EXPECT_EQ(node->ChildCount, 2u);
  EXPECT_TRUE(node->Has(nfExpanded));
  Tree->ResetNode(nullptr);
  EXPECT_EQ(Tree->RootNodeCount(), 0u);
  EXPECT_EQ(resets.Nodes.size(), 1u);
}

TEST_F(PositionsTest, HeightsAreClampedToSixteenBits)
{
  Tree->SetNodeChildCount(nullptr, 2);
  Tree->SetNodeHeight(At("0"), -40);
  EXPECT_EQ(At("0")->NodeHeight, 1);
  Tree->SetNodeHeight(At("1"), 70000);
  EXPECT_EQ(At("1")->NodeHeight, 65535);
  EXPECT_EQ(Tree->RangeY(), 1 + 65535);
}

TEST_F(PositionsTest, BringingANodeIntoViewExpandsItsParents)
{
  Tree->SetBounds(0, 0, 200, 100);
  Tree->SetNodeChildCount(nullptr, 10);
  Tree->SetNodeChildCount(At("8"), 2);
  Tree->SetNodeChildCount(At("8.1"), 2);
  PLazyNode target = At("8.1.1");
  EXPECT_TRUE(Tree->BringNodeIntoView(target, false, false));
  EXPECT_TRUE(At("8")->Has(nfExpanded));
  EXPECT_TRUE(At("8.1")->Has(nfExpanded));
  TRect r = Tree->NodeDisplayRect(target, NoColumn, false);
  EXPECT_EQ(r.Bottom, 100) << "the row ends at the bottom of the client area";
  EXPECT_TRUE(Tree->BringNodeIntoView(At("0"), true, false));
  r = Tree->NodeDisplayRect(At("0"), NoColumn, false);
  EXPECT_EQ(r.Top, 0) << "no offset past the top";
}

// A rebuild racing with changes: every lookup must equal the walk without
// the cache, and (under the thread sanitizer) nothing may race.
TEST_F(PositionsTest, WorkerStressNeverServesAStaleCache)
{
  TBaseLazyTree* plain = NewTree();
  for (TBaseLazyTree* t : {Tree, plain}) {
    t->SetNodeChildCount(nullptr, 500);
    for (PLazyNode n = t->FirstTopLevelNodeRaw(); n; n = n->FollowingSibling)
      t->SetNodeChildCount(n, 20);
  }
  std::mt19937 random(7);
  for (int step = 0; step < 200; ++step) {
    unsigned index = unsigned(random() % 500);
    std::string path = std::to_string(index);
    int op = int(random() % 4);
    for (TBaseLazyTree* t : {Tree, plain}) {
      PLazyNode n = At(path, t);
      switch (op) {
        case 0:
        case 1: t->ToggleExpansion(n); break;
        case 2: t->SetNodeChildCount(n, Cardinal(10 + step % 15)); break;
        default: t->SetNodeHeight(n, 10 + step % 30); break;
      }
    }
    if (step % 10 == 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    for (int i = 0; i < 20; ++i) {
      int y = int(random() % unsigned(std::max(1, Tree->RangeY())));
      int topA = -1, topB = -2;
      PLazyNode a = Tree->NodeAtOffset(y, false, &topA);
      PLazyNode b = plain->NodeAtOffset(y, false, &topB);
      ASSERT_EQ(TTreeOwner::Name(a), TTreeOwner::Name(b)) << "step " << step << " y " << y;
      ASSERT_EQ(topA, topB);
    }
  }
  EXPECT_TRUE(WaitForCache(Tree));
}

TEST_F(PositionsTest, ATreeDestroyedWhileValidatingWaitsForTheWorker)
{
  for (int i = 0; i < 20; ++i) {
    TBaseLazyTree* t = NewTree();
    t->SetNodeChildCount(nullptr, 200000);
    Trees.pop_back();  // destroyed at once, its rebuild queued or running
  }
  EXPECT_TRUE(TWorkerThread::Running());
}

// exit() with a tree still alive (its rebuild under way) stops and joins the
// worker instead of ending the process with an abort.
TEST(PositionsDeathTest, TheProcessEndsCleanlyWithATreeAlive)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        auto* tree = new TBaseLazyTree(nullptr);
        tree->SetNodeChildCount(nullptr, 200000);
        tree->RequestCacheValidation();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}
