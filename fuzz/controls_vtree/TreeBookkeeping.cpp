/*
 * Recount walks the tree depth first from Root, rebuilding each node's subtree count and height
 * from the child links alone. Every stored field that disagrees adds a named problem, and the walk
 * goes on so that all of them are reported.
 */
#include "fuzz/controls_vtree/TreeBookkeeping.h"

#include <cstdint>

namespace {

struct TBookkeepingRecount {
  std::uint64_t Count = 0;
  std::uint64_t Height = 0;
};

TBookkeepingRecount Recount(PLazyNode Node, bool IsRoot, unsigned DefaultHeight, const TNodeNamer& NameOf,
                            std::string& Problems)
{
  // A node counts itself. Its height is its own NodeHeight, except the hidden root, which counts
  // DefaultHeight. For example, an expanded node of height 18 with two shown leaves of height 18
  // gives count 3 and height 54.
  TBookkeepingRecount r{1, IsRoot ? DefaultHeight : Node->NodeHeight};
  std::uint32_t index = 0;
  PLazyNode prior = nullptr;
  bool anyShown = false;
  for (PLazyNode c = Node->FirstChildNode; c; c = c->FollowingSibling) {
    if (c->ParentNode != Node || c->PriorSibling != prior || c->SiblingIndex != index)
      Problems += "links or index of " + NameOf(c) + "; ";
    TBookkeepingRecount sub = Recount(c, false, DefaultHeight, NameOf, Problems);
    r.Count += sub.Count;
    // Height adds only children that are shown under an expanded node. The count adds every child.
    if ((Node->StateBits & nfExpanded) && (c->StateBits & nfVisible))
      r.Height += sub.Height;
    anyShown |= (c->StateBits & nfVisible) != 0;
    prior = c;
    ++index;
  }
  if (Node->LastChildNode != prior)
    Problems += "last child of " + NameOf(Node) + "; ";
  if (Node->ChildCount != index)
    Problems += "child count of " + NameOf(Node) + "; ";
  if (Node->SubtreeCount != r.Count)
    Problems += "subtree count of " + NameOf(Node) + "; ";
  if (Node->SubtreeHeight != r.Height)
    Problems += "subtree height of " + NameOf(Node) + " " + std::to_string(Node->SubtreeHeight) + " vs " +
                std::to_string(r.Height) + "; ";
  // The flag must be set exactly when no child is shown. Childless nodes and the root are skipped.
  if (!IsRoot && index > 0 && ((Node->StateBits & nfChildrenHidden) != 0) == anyShown)
    Problems += "hidden-children flag of " + NameOf(Node) + "; ";
  return r;
}

}  // namespace

std::string FindBookkeepingProblems(PLazyNode Root, unsigned DefaultHeight, const TNodeNamer& NameOf)
{
  std::string problems;
  Recount(Root, true, DefaultHeight, NameOf, problems);
  return problems;
}
