// Random sequences of structure operations, each followed by a check of every
// bookkeeping field against a recomputation from the links alone.
#include <chrono>
#include <random>
#include <thread>

#include "TreeTestSupport.h"

#include "controls/vtree/LazyTreeErrors.h"
#include "fuzz/controls_vtree/TreeBookkeeping.h"

namespace {

// The parameter chooses the run: false gives a small tree, and true gives a large one whose step
// loop waits for the position cache so that lookups also go through it.
class PropertyTest : public TreeFixture, public ::testing::WithParamInterface<bool> {
protected:
  // The list is taken afresh before each operation, since removals and child counts free nodes
  // that an older list would still hold.
  std::vector<PLazyNode> AllNodes()
  {
    std::vector<PLazyNode> nodes;
    for (PLazyNode n = Tree->FirstTopLevelNodeRaw(); n; n = Tree->NextNodeRaw(n))
      nodes.push_back(n);
    return nodes;
  }

  // Display order by hand: shown rows with their tops.
  std::vector<std::pair<PLazyNode, int>> Rows()
  {
    std::vector<std::pair<PLazyNode, int>> rows;
    int top = 0;
    // std::function lets the lambda call itself. A hidden child is skipped together with its whole
    // subtree, and an expanded child's children follow it directly. With heights 18 and 30, the
    // first two rows get tops 0 and 18.
    std::function<void(PLazyNode)> walk = [&](PLazyNode parent) {
      for (PLazyNode c = parent->FirstChildNode; c; c = c->FollowingSibling) {
        if (!(c->StateBits & nfVisible))
          continue;
        rows.push_back({c, top});
        top += c->NodeHeight;
        if (c->StateBits & nfExpanded)
          walk(c);
      }
    };
    walk(Tree->HiddenRoot());
    return rows;
  }

  void Verify(std::mt19937& random, const std::string& step)
  {
    std::string problem = FindBookkeepingProblems(Tree->HiddenRoot(), Tree->DefaultNodeHeight(), &TTreeOwner::Name);
    auto rows = Rows();
    if (Tree->VisibleNodeCount() != rows.size())
      problem += "visible count " + std::to_string(Tree->VisibleNodeCount()) + " vs " + std::to_string(rows.size());
    // An ASSERT here returns only from Verify, so the caller checks HasFatalFailure before the
    // next step.
    ASSERT_EQ(problem, "") << "after " << step;
    // Positions both ways, at the start and end of rows and at random points.
    for (int i = 0; i < 20 && !rows.empty(); ++i) {
      auto& row = rows[std::uniform_int_distribution<std::size_t>(0, rows.size() - 1)(random)];
      // Any y from the row's top up to one pixel above its bottom must map back to this row and
      // report its top.
      int y = row.second + int(random() % row.first->NodeHeight);
      int top = -1;
      ASSERT_EQ(Tree->NodeAtOffset(y, false, &top), row.first) << "after " << step << " at y " << y;
      ASSERT_EQ(top, row.second);
      ASSERT_EQ(Tree->NodeDisplayRect(row.first, NoColumn, false).Top, row.second) << "after " << step;
    }
    int end = 0;
    if (!rows.empty())
      end = rows.back().second + rows.back().first->NodeHeight;
    // The bottom of the last row is already past every row, so the lookup there must find nothing;
    // with no rows it checks offset 0.
    ASSERT_EQ(Tree->NodeAtOffset(end, false), nullptr);
  }
};

}  // namespace

TEST_P(PropertyTest, EveryInvariantHoldsAfterRandomOperations)
{
  const bool large = GetParam();
  std::mt19937 random(large ? 4242 : 17);
  Tree->SetNodeChildCount(nullptr, large ? 2600 : 12);
  for (int i = 0; i < 6; ++i) {
    // Gives the first top-level node three children and expands it, so the run starts with a
    // second level already in place.
    Tree->SetNodeChildCount(Tree->HiddenRoot()->FirstChildNode, 3);
    Tree->SetExpanded(Tree->HiddenRoot()->FirstChildNode, true);
  }
  const int steps = large ? 250 : 600;
  bool sawCache = false;
  for (int step = 0; step < steps; ++step) {
    auto nodes = AllNodes();
    if (nodes.empty()) {
      Tree->SetNodeChildCount(nullptr, 5);
      nodes = AllNodes();
    }
    auto pick = [&] { return nodes[std::uniform_int_distribution<std::size_t>(0, nodes.size() - 1)(random)]; };
    PLazyNode node = pick();
    std::string name;
    // There are nine cases, and toggling takes two of them, so it runs about twice as often as
    // each other operation.
    switch (random() % 9) {
      case 0:
        name = "count";
        // Counts only grow while the tree stays under 300 nodes (3500 when large), which bounds
        // the cost of each Verify.
        if (nodes.size() < (large ? 3500u : 300u))
          Tree->SetNodeChildCount(node, Cardinal(random() % 5));
        break;
      case 1:
        name = "remove";
        if (nodes.size() > 3)
          Tree->RemoveNode(node, true);
        break;
      case 2: {
        name = "move";
        PLazyNode target = pick();
        // Picks one of the attach modes numbered 1 to 4; about a third of the moves take only the
        // children.
        auto mode = TLTNodeAttachMode(1 + random() % 4);
        bool childrenOnly = random() % 3 == 0;
        try {
          // The only error allowed is the wrong-move one, and only when the target lies below the
          // moved node.
          Tree->MoveNodeTo(node, target, mode, childrenOnly);
        } catch (const ELazyTreeError& e) {
          ASSERT_EQ(e.HelpContext(), hcTFWrongMoveError);
          ASSERT_TRUE(Tree->HasAncestor(target, node));
        }
        break;
      }
      case 3:
      case 4:
        name = "toggle";
        Tree->ToggleExpansion(node);
        break;
      case 5:
        name = "height";
        // Heights from -5 to 44 include zero and negative requests.
        Tree->SetNodeHeight(node, int(random() % 50) - 5);
        break;
      case 6:
        name = "visibility";
        Tree->SetNodeVisible(node, random() % 3 != 0);
        break;
      case 7: {
        name = "bracket";
        // Both changes run inside one update bracket, so the bookkeeping is checked only after
        // EndUpdate.
        Tree->BeginUpdate();
        Tree->SetNodeChildCount(node, Cardinal(random() % 3));
        nodes = AllNodes();  // the count may have freed nodes
        if (!nodes.empty())
          Tree->ToggleExpansion(pick());
        Tree->EndUpdate();
        break;
      }
      default:
        name = "sort";
        // Sorts the picked node's siblings; for a top-level node the parent is the hidden root.
        Tree->SortChildren(node->ParentNode, NoColumn, sdDescending, false);
        break;
    }
    // Every 25th step of the large run waits at most about 400 ms, and only while more than 2000
    // rows are shown and the cache is still off.
    if (large && step % 25 == 0) {
      // Let the worker finish, so that lookups run through the cache too.
      for (int wait = 0; wait < 400 && Tree->VisibleNodeCount() > 2000 && !Tree->UseCache(); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      sawCache |= Tree->UseCache();
    }
    Verify(random, name + " at step " + std::to_string(step));
    if (HasFatalFailure())
      return;
  }
  if (large) {
    EXPECT_TRUE(sawCache) << "the position cache was never in use";
  }
}

INSTANTIATE_TEST_SUITE_P(SmallAndCached, PropertyTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "WithCacheAndWorker" : "WithoutCache"; });
