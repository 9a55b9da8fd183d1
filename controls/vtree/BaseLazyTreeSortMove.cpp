// Sorting siblings through the owner's comparison, and moving nodes within a
// tree or into another one (through the tree stream).
#include "controls/vtree/BaseLazyTree.h"
#include "controls/vtree/LazyTreeErrors.h"
#include "platform/base/MemoryStream.h"
#include "platform/base/ScopeGuard.h"

// A stable top-down merge sort of a sibling list linked by FollowingSibling;
// equal nodes keep their order.
PLazyNode TBaseLazyTree::MergeSort(PLazyNode First, Cardinal Count, TColumnIndex Column, TSortDirection Direction)
{
  // A list of zero or one node is already sorted. Cutting its FollowingSibling here is what ends
  // each sublist, because both halves still share one chain until their base cases run.
  if (Count <= 1) {
    if (First)
      First->FollowingSibling = nullptr;
    return First;
  }
  // The split walks half links from First, so First must head at least Count linked nodes. For
  // example, Count 5 gives half 2; the second list starts at the third node and sorts 3 nodes.
  Cardinal half = Count / 2;
  PLazyNode second = First;
  for (Cardinal i = 0; i < half; ++i)
    second = second->FollowingSibling;
  // `second` was found before this call cuts the chain inside the first half, so both halves start
  // from the right nodes.
  PLazyNode a = MergeSort(First, half, Column, Direction);
  PLazyNode b = MergeSort(second, Count - half, Column, Direction);
  // `tail` points at the link to fill next, starting at `head`, so appending the first node needs
  // no special case.
  PLazyNode head = nullptr, *tail = &head;
  while (a && b) {
    int c = DoCompare(a, b, Column);
    // On a tie (c == 0) the node from the first half is taken in either direction. That keeps the
    // sort stable; descending takes b only when a compares lower.
    bool takeSecond = Direction == sdAscending ? c > 0 : c < 0;
    if (takeSecond) {
      *tail = b;
      b = b->FollowingSibling;
    } else {
      *tail = a;
      a = a->FollowingSibling;
    }
    tail = &(*tail)->FollowingSibling;
  }
  *tail = a ? a : b;
  return head;
}

void TBaseLazyTree::SortChildren(PLazyNode Node, TColumnIndex Column, TSortDirection Direction, bool DoInit)
{
  HaltCacheValidation();
  // A pending edit start is dropped; a running edit must end, or nothing moves under it.
  StopTimer(kEditTimer);
  ChangeStates({}, {tsEditPending});
  if (FStates.Contains(tsEditing) && !DoEndEdit())
    return;
  // A null Node stands for the root level.
  if (!Node)
    Node = FRoot;
  if (!Node->Has(nfHasChildren))
    return;
  // With DoInit, missing children are created and each child is initialised before the owner's
  // comparison sees them. Without it, children are compared as they stand.
  if (DoInit) {
    if (Node->ChildCount == 0)
      InitializeChildren(Node);
    for (PLazyNode c = Node->FirstChildNode; c; c = c->FollowingSibling)
      if (!c->Has(nfInitialized))
        InitializeNode(c);
  }
  // With zero or one child nothing is relinked and no repaint is asked for.
  if (Node->ChildCount > 1) {
    HaltCacheValidation();
    PLazyNode head = MergeSort(Node->FirstChildNode, Node->ChildCount, Column, Direction);
    PLazyNode prior = nullptr;
    std::uint32_t index = 0;
    // MergeSort relinks only FollowingSibling, so this pass rebuilds PriorSibling and SiblingIndex
    // from the new order; `prior` ends on the last child.
    for (PLazyNode n = head; n; n = n->FollowingSibling) {
      n->PriorSibling = prior;
      n->SiblingIndex = index++;
      prior = n;
    }
    Node->FirstChildNode = head;
    Node->LastChildNode = prior;
    MarkCacheStale();
    // Inside an update bracket, validation and repaint are left to the bracket's end.
    if (!IsUpdating()) {
      RequestCacheValidation();
      if (HasWindow())
        Invalidate();
    }
  }
}

void TBaseLazyTree::SortWholeTree(TColumnIndex Column, TSortDirection Direction, bool DoInit)
{
  // A column below NoColumn sorts nothing.
  if (Column < NoColumn)
    return;
  {
    // The count is raised directly rather than through BeginUpdate, so no updating notice and no
    // redraw switch happen. Each SortChildren then skips its own repaint, and the guard does it
    // once, also when a sort throws.
    ++FUpdateCount;
    auto release = ScopeExit([&] {
      --FUpdateCount;
      MarkCacheStale();
      if (!IsUpdating()) {
        RequestCacheValidation();
        if (HasWindow())
          Invalidate();
      }
    });
    SortChildren(FRoot, Column, Direction, DoInit);
    for (PLazyNode n = FRoot->FirstChildNode; n; n = NextNodeRaw(n)) {
      // A node that stays uninitialised keeps its children unsorted.
      if (DoInit && !n->Has(nfInitialized))
        InitializeNode(n);
      if (n->Has(nfInitialized))
        SortChildren(n, Column, Direction, DoInit);
    }
  }
}

void TBaseLazyTree::MoveNodeTo(PLazyNode Source, PLazyNode Target, TLTNodeAttachMode Mode, bool ChildrenOnly)
{
  // Nothing moves for a null source, the root itself, amNoWhere or a read-only tree.
  if (!Source || Source == FRoot || Mode == amNoWhere || HasMiscOption(toReadOnly))
    return;
  LT_ASSERT(TreeOfNode(Source) == this, "The source tree must contain the source node.");
  // A node is never placed relative to itself, except that its children may go just before or
  // after it.
  if (Target == Source && !(ChildrenOnly && (Mode == amInsertBefore || Mode == amInsertAfter)))
    return;
  TBaseLazyTree* targetTree = this;
  // A null target means the first child position under this tree's root.
  if (!Target) {
    Target = FRoot;
    Mode = amAddChildFirst;
  } else {
    targetTree = TreeOfNode(Target);
  }
  // The root has no siblings, so inserting before it becomes first child and inserting after it
  // becomes last child.
  if (Target == targetTree->FRoot) {
    if (Mode == amInsertBefore)
      Mode = amAddChildFirst;
    else if (Mode == amInsertAfter)
      Mode = amAddChildLast;
  }
  PLazyNode reported = Source;
  // The handler sees a null target for a root. When it refuses, nothing moves, but the cache is
  // still marked stale and the structure notice still goes out.
  bool allowed = DoNodeMoving(Source, Target == targetTree->FRoot ? nullptr : Target);
  if (allowed) {
    // The moved nodes keep their order: the first lands where Mode says and
    // each next one goes right after it.
    if (targetTree == this) {
      // Moving a node under its own descendant would detach the whole subtree, so that raises an
      // error before anything changes.
      if (HasAncestor(Target, Source))
        RaiseTreeError(hcTFWrongMoveError);
      HaltCacheValidation();
      // Children are collected first because disconnecting each one changes Source's child list
      // during the walk.
      std::vector<PLazyNode> moving;
      if (ChildrenOnly)
        for (PLazyNode c = Source->FirstChildNode; c; c = c->FollowingSibling)
          moving.push_back(c);
      else
        moving.push_back(Source);
      PLazyNode previous = nullptr;
      for (PLazyNode n : moving) {
        InternalDisconnectNode(n, true, !ChildrenOnly);
        if (previous)
          InternalConnectNode(n, previous, this, amInsertAfter);
        else
          InternalConnectNode(n, Target, this, Mode);
        previous = n;
        DoNodeMoved(n);
      }
      if (ChildrenOnly)
        DetermineHiddenChildrenFlag(Source);
    } else {
      // Another tree receives copies. The subtrees are written as node chunks, rebuilt from the
      // stream into nodes the target allocates, and then the originals are removed from this tree.
      TMemoryStream stream;
      if (ChildrenOnly)
        for (PLazyNode c = Source->FirstChildNode; c; c = c->FollowingSibling)
          WriteNodeChunk(&stream, c);
      else
        WriteNodeChunk(&stream, Source);
      std::int64_t size = stream.Size();
      stream.Seek(std::int64_t(0), soBeginning);
      {
        targetTree->BeginUpdate();
        auto done = ScopeExit([&] { targetTree->EndUpdate(); });
        PLazyNode previous = nullptr;
        // Each round takes one top-level node chunk. Reading it with version 2 and the stream size
        // as limit consumes the chunk together with all of its children.
        while (stream.Position() < size) {
          PLazyNode node = targetTree->AllocateNode();
          if (previous)
            targetTree->InternalConnectNode(node, previous, targetTree, amInsertAfter);
          else
            targetTree->InternalConnectNode(node, Target, targetTree, Mode);
          previous = node;
          targetTree->AddNodesFromStream(&stream, 2, node, size);
          DoNodeMoved(node);
        }
      }
      BeginUpdate();
      auto done = ScopeExit([&] { EndUpdate(); });
      if (ChildrenOnly) {
        RemoveChildren(Source, true);
      } else {
        // Source is freed: its former parent is what changed here.
        reported = Source->ParentNode == FRoot ? nullptr : Source->ParentNode;
        RemoveNode(Source, true);
      }
    }
  }
  MarkCacheStale();
  // A refused move gets no validation, scroll bar update or repaint.
  if (!IsUpdating() && allowed) {
    RequestCacheValidation();
    UpdateScrollBars(true);
    if (HasWindow())
      Invalidate();
    if (targetTree != this && targetTree->HasWindow())
      targetTree->Invalidate();
  }
  StructureChange(reported, crNodeMoved);
}
