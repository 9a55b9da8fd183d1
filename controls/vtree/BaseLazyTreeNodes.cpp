// The node model: allocation, child counts, lazy initialisation, linking,
// unlinking, deletion and the count and height bookkeeping.
#include <cstdlib>
#include <new>

#include "controls/vtree/BaseLazyTree.h"
#include "platform/win/ole/OleClipboard.h"
#include "controls/vtree/LazyTreeErrors.h"
#include "controls/vtree/LazyTreeHeader.h"
#include "controls/vtree/NodeWalk.h"
#include "platform/base/ScopeGuard.h"
#include "platform/classes/forms/Application.h"

// Sizes a node as the fixed record plus any reserved internal areas plus the user data. It
// zero-fills the block with calloc, so every link, flag and user byte starts at zero. It then sets
// SubtreeCount to 1 (the node itself) and gives the node the default height for both its own row
// and its subtree.
PLazyNode TBaseLazyTree::AllocateNode()
{
  // A size of -1 means the handler has not been asked yet: it is asked once, and a negative answer
  // counts as no user data.
  if (FNodeDataSize == -1) {
    FNodeDataSize = DoGetNodeDataSize();
    if (FNodeDataSize < 0)
      FNodeDataSize = 0;
  }
  std::size_t size = UserDataOffset() + std::size_t(FNodeDataSize);
  auto* node = static_cast<PLazyNode>(std::calloc(1, size));
  if (!node)
    throw std::bad_alloc();
  node->SubtreeCount = 1;
  node->NodeHeight = std::uint16_t(FDefaultNodeHeight);
  node->SubtreeHeight = FDefaultNodeHeight;
  node->StateBits = nfVisible;
  node->LineAlignment = 50;
  return node;
}

// Returns the offset of a new internal area placed after the areas reserved earlier. Sizes are
// rounded up to a multiple of 4: with 6 bytes already reserved (rounded to 8), a request for 5
// gets offset sizeof(TLazyNode)+8, and the total grows to 16.
std::size_t TBaseLazyTree::ReserveInternalData(std::size_t Size)
{
  LT_ASSERT(FRoot->ChildCount == 0 && !FRoot->FirstChildNode,
            "Internal data allocation must be done before any node is created.");
  std::size_t offset = sizeof(TLazyNode) + FTotalInternalDataSize;
  FTotalInternalDataSize += (Size + 3) & ~std::size_t(3);
  // The hidden root grows with the internal areas (it carries no user data).
  auto* root = static_cast<PLazyNode>(std::realloc(FRoot, sizeof(TLazyNode) + FTotalInternalDataSize));
  if (!root)
    throw std::bad_alloc();
  FRoot = root;
  // realloc may move the root, so its self-pointing sibling links are rewritten to the new
  // address.
  FRoot->PriorSibling = FRoot->FollowingSibling = FRoot;
  return offset;
}

// With Relative false, Value is the wanted absolute count: SubtreeCount 5 and Value 1 give a
// change of -4. That change is applied to the node and to every ancestor up to the hidden root.
void TBaseLazyTree::AdjustTotalCount(PLazyNode Node, std::int64_t Value, bool Relative)
{
  std::int64_t change = Relative ? Value : Value - std::int64_t(Node->SubtreeCount);
  if (change == 0)
    return;
  for (;;) {
    Node->SubtreeCount = std::uint32_t(std::int64_t(Node->SubtreeCount) + change);
    if (Node == FRoot)
      break;
    Node = Node->ParentNode;
  }
}

// Unlike the count, the height change climbs only while the node is visible and its parent is
// expanded. A hidden node's rows, or those under a collapsed parent, are not in the ancestors'
// heights. So a node made 20 taller under a collapsed parent changes only its own SubtreeHeight.
void TBaseLazyTree::AdjustTotalHeight(PLazyNode Node, std::int64_t Value, bool Relative)
{
  std::int64_t change = Relative ? Value : Value - std::int64_t(Node->SubtreeHeight);
  if (change == 0)
    return;
  Node->SubtreeHeight = std::uint32_t(std::int64_t(Node->SubtreeHeight) + change);
  while (Node != FRoot && Node->Has(nfVisible) && Node->ParentNode->Has(nfExpanded)) {
    Node = Node->ParentNode;
    Node->SubtreeHeight = std::uint32_t(std::int64_t(Node->SubtreeHeight) + change);
  }
}

Cardinal TBaseLazyTree::CountVisibleChildren(PLazyNode Node) const
{
  return lt::CountShownDescendants(Node);
}

// While the component is loading, only the number is stored and tsNeedRootCountUpdate is flagged;
// no nodes are created.
void TBaseLazyTree::SetRootNodeCount(Cardinal Value)
{
  if (ComponentState().Contains(csLoading)) {
    FRoot->ChildCount = Value;
    ChangeStates({tsNeedRootCountUpdate}, {});
    return;
  }
  if (Value == FRoot->ChildCount)
    return;
  BeginUpdate();
  // The scope guard runs EndUpdate even if creating or removing nodes throws.
  auto done = ScopeExit([&] { EndUpdate(); });
  HaltCacheValidation();
  SetNodeChildCount(FRoot, Value);
}

// Grows or shrinks a node's child list to Count, with null meaning the hidden root. Removal takes
// the last child each time. Growth appends fresh nodes and updates heights, counts and the visible
// count in one pass.
void TBaseLazyTree::SetNodeChildCount(PLazyNode Node, Cardinal Count)
{
  if (ReadOnly())
    return;
  if (!Node)
    Node = FRoot;
  // A count of zero goes through RemoveChildren, which also collapses the node and resets its
  // totals.
  if (Count == 0) {
    RemoveChildren(Node, false);
    return;
  }
  if (Count == Node->ChildCount)
    return;
  HaltCacheValidation();
  bool removed = Count < Node->ChildCount;
  if (removed) {
    while (Node->ChildCount > Count)
      RemoveNode(Node->LastChildNode, true);
  } else {
    // Indices continue after the current last child: with children 0..2 and Count 5, two nodes get
    // indices 3 and 4.
    Cardinal added = Count - Node->ChildCount;
    std::uint32_t index = 0;
    if (Node->LastChildNode)
      index = Node->LastChildNode->SiblingIndex + 1;
    else
      Node->StateBits |= nfHasChildren;
    if (Node != FRoot)
      Node->StateBits &= ~nfChildrenHidden;  // the new children are shown
    std::int64_t heights = 0;
    PLazyNode firstNew = nullptr;
    for (Cardinal i = 0; i < added; ++i) {
      PLazyNode child = AllocateNode();
      child->SiblingIndex = index++;
      child->ParentNode = Node;
      child->PriorSibling = Node->LastChildNode;
      if (Node->LastChildNode)
        Node->LastChildNode->FollowingSibling = child;
      else
        Node->FirstChildNode = child;
      Node->LastChildNode = child;
      Node->ChildCount++;
      heights += child->NodeHeight;
      if (!firstNew)
        firstNew = child;
    }
    // New rows add height and visible rows only when the parent is expanded. They count as visible
    // because AllocateNode sets nfVisible.
    if (Node->Has(nfExpanded)) {
      AdjustTotalHeight(Node, heights, true);
      if (IsNodeFullyVisible(Node))
        FVisibleCount += added;
    }
    AdjustTotalCount(Node, added, true);
    // Measured heights go through SetNodeHeight once the new rows are counted.
    if (HasMiscOption(toVariableNodeHeight))
      for (PLazyNode child = firstNew; child; child = child->FollowingSibling)
        NodeHeightOf(child);
    if (!IsUpdating() && HasAutoOption(toAutoSort) && FHeader->SortColumn() >= NoColumn)
      SortChildren(Node, FHeader->SortColumn(), FHeader->SortDirection(), false);
  }
  AfterStructureChange();
  // A count that dropped reports a deletion, not an addition.
  StructureChange(Node == FRoot ? nullptr : Node, removed ? crChildDeleted : crChildAdded);
}

// nfInitialized is set before the handler runs, so a call that reaches IsNodeVisible or
// SetNodeCheckState from inside DoInitNode does not initialise the node again. Top-level nodes get
// a null parent in the event.
void TBaseLazyTree::InitializeNode(PLazyNode Node)
{
  TWorkerPause pause(this);
  Node->StateBits |= nfInitialized;
  TLazyNodeInitStates states;
  DoInitNode(Node->ParentNode == FRoot ? nullptr : Node->ParentNode, Node, states);
  if (states.Contains(ivsDisabled))
    Node->StateBits |= nfDisabled;
  if (states.Contains(ivsHasChildren))
    Node->StateBits |= nfHasChildren;
  if (states.Contains(ivsSelected))
    AddToSelection(Node);
  if (states.Contains(ivsMultiline))
    Node->StateBits |= nfMultiline;
  // Only a mismatch acts. A wanted expansion toggles the node open. An already expanded node that
  // the handler did not mark expanded keeps its state but has its children initialised.
  if (states.Contains(ivsExpanded) != Node->Has(nfExpanded)) {
    if (states.Contains(ivsExpanded))
      ToggleExpansion(Node);
    else if (Node->Has(nfHasChildren))
      InitializeChildren(Node);
  }
}

// The handler receives the current child count and may change it. A result of zero removes all
// children and clears nfHasChildren. The hidden root and nodes without nfHasChildren are skipped.
void TBaseLazyTree::InitializeChildren(PLazyNode Node)
{
  if (!Node || Node == FRoot || !Node->Has(nfHasChildren))
    return;
  Cardinal count = Node->ChildCount;
  DoInitChildren(Node, count);
  if (count > 0) {
    SetNodeChildCount(Node, count);
  } else {
    RemoveChildren(Node, false);
    TWorkerPause pause(this);
    Node->StateBits &= ~nfHasChildren;
  }
}

void TBaseLazyTree::ReinitializeNode(PLazyNode Node, bool Recursive)
{
  // The hidden root is never initialised through events: refreshing it
  // refreshes its children.
  if (!Node || Node == FRoot) {
    if (Recursive)
      ReinitializeChildren(FRoot, true);
    return;
  }
  {
    TWorkerPause pause(this);
    // Transient flags are cleared so that InitializeNode starts from a clean state. The user data
    // and the other flags are kept.
    Node->StateBits &= ~(nfChecking | nfClipMarked | nfDeleting | nfHeightMeasured);
  }
  InitializeNode(Node);
  if (Recursive)
    ReinitializeChildren(Node, true);
}

void TBaseLazyTree::ReinitializeChildren(PLazyNode Node, bool Recursive)
{
  if (!Node)
    Node = FRoot;
  InitializeChildren(Node);
  for (PLazyNode child = Node->FirstChildNode; child; child = child->FollowingSibling)
    ReinitializeNode(child, Recursive);
}

// Frees all children of Node, with null meaning the hidden root. Each child is marked nfDeleting
// before RemoveNode, so InternalDisconnectNode skips its per-child count and height work. The
// parent's nfClearing stops RemoveNode from sending a notice or refreshing for each child. The
// totals are reset once at the end instead.
void TBaseLazyTree::RemoveChildren(PLazyNode Node, bool ResetHasChildren)
{
  if (!Node)
    Node = FRoot;
  if (!Node->FirstChildNode || ReadOnly())
    return;
  LT_ASSERT(!FStates.Contains(tsIterating), "Deleting nodes during tree iteration leads to invalid pointers.");
  int oldX = FOffsetX, oldY = FOffsetY;
  {
    ++FUpdateCount;
    auto release = ScopeExit([&] { --FUpdateCount; });
    HaltCacheValidation();
    Node->StateBits |= nfClearing;
    // The visible count is lowered per child only when the children were on screen. Grandchildren
    // are handled by the nested RemoveChildren inside RemoveNode.
    bool counted = Node == FRoot || (Node->Has(nfExpanded) && IsNodeFullyVisible(Node));
    PLazyNode child = Node->LastChildNode;
    while (child) {
      PLazyNode prior = child->PriorSibling;
      child->StateBits |= nfDeleting;
      // Children are detached from the tail, and links to a child are cut before it is freed. No
      // freed node stays reachable from a remaining sibling.
      child->PriorSibling = nullptr;
      if (prior)
        prior->FollowingSibling = nullptr;
      if (counted && child->Has(nfVisible))
        --FVisibleCount;
      RemoveNode(child, true);
      child = prior;
    }
    Node->StateBits &= ~nfClearing;
    if (ResetHasChildren)
      Node->StateBits &= ~nfHasChildren;
    if (Node != FRoot)
      Node->StateBits &= ~nfExpanded;
    Node->ChildCount = 0;
    Node->FirstChildNode = Node->LastChildNode = nullptr;
    // The root goes back to one default row, and a node being deleted only resets its own totals.
    // Any other node sets absolute totals, which AdjustTotal* carry to its ancestors.
    if (Node == FRoot) {
      FRoot->SubtreeHeight = FDefaultNodeHeight;
      FRoot->SubtreeCount = 1;
    } else if (Node->Has(nfDeleting)) {
      Node->SubtreeHeight = Node->NodeHeight;
      Node->SubtreeCount = 1;
    } else {
      AdjustTotalHeight(Node, Node->NodeHeight, false);
      AdjustTotalCount(Node, 1, false);
    }
    MarkCacheStale();
  }
  if (!IsUpdating()) {
    RequestCacheValidation();
    UpdateScrollBars(true);
    if (oldX == FOffsetX && oldY == FOffsetY)
      RepaintFromNode(Node);
    else if (HasWindow())
      Invalidate();
  }
  StructureChange(Node == FRoot ? nullptr : Node, crChildDeleted);
}

// Order matters. The edit, selection and hint are dropped first, then the subtree is freed and the
// node unlinked. Pending pointers are moved to its parent while ParentNode is still readable,
// because unlinking leaves it set. Only then is the record freed.
void TBaseLazyTree::RemoveNode(PLazyNode Node, bool Reindex)
{
  if (!Node || Node == FRoot || ReadOnly())
    return;
  LT_ASSERT(!FStates.Contains(tsIterating), "Deleting nodes during tree iteration leads to invalid pointers.");
  HaltCacheValidation();
  CancelEditOfFreedNode(Node);
  int oldX = FOffsetX, oldY = FOffsetY;
  PLazyNode parent = Node->ParentNode;
  // When the parent is being cleared, RemoveChildren does the notice and refresh once for all
  // children, so they are skipped here.
  bool parentClearing = parent->Has(nfClearing);
  if (!parentClearing)
    StructureChange(parent == FRoot ? nullptr : parent, crChildDeleted);
  if (Node->Has(nfSelected)) {
    if (IsUpdating()) {
      RemoveFromSelection(Node);
    } else {
      // tsSynchMode is held only around the selection change, and the guard clears it even if
      // Change throws.
      ChangeStates({tsSynchMode}, {});
      auto leave = ScopeExit([&] { ChangeStates({}, {tsSynchMode}); });
      RemoveFromSelection(Node);
      Change(Node);
    }
  }
  RepaintFromNode(parent);
  if (FStates.Contains(tsHint)) {
    if (Application())
      Application()->CancelHint();
    ChangeStates({}, {tsHint});
  }
  RemoveChildren(Node, false);
  InternalDisconnectNode(Node, false, Reindex);
  ForgetPendingNode(Node);
  FreeNode(Node);
  if (!parentClearing) {
    DetermineHiddenChildrenFlag(parent);
    MarkCacheStale();
    if (!IsUpdating()) {
      RequestCacheValidation();
      UpdateScrollBars(true);
      // A shorter range pulled the rows down: every row is in a new place.
      if ((oldX != FOffsetX || oldY != FOffsetY) && HasWindow())
        Invalidate();
    }
  }
}

// Clears every tree field that may still point at the node. DoFreeNode runs only if the node was
// initialised or its user data was set up, so the handler never sees data it never filled.
void TBaseLazyTree::FreeNode(PLazyNode Node)
{
  if (Node == FHotNode)
    FHotNode = nullptr;
  if (Node == FDropTargetNode)
    FDropTargetNode = nullptr;
  if (Node == FLibDropNode)
    FLibDropNode = nullptr;
  // A held check box and the last search hit must not outlive their node:
  // the next release or letter would reach the freed record.
  if (Node == FPressedCheckNode)
    FPressedCheckNode = nullptr;
  if (Node == FSearchHitNode)
    FSearchHitNode = nullptr;
  ForgetDraggedNode(Node);
  if (Node->Has(nfInitialized) || Node->Has(nfUserDataInit))
    DoFreeNode(Node);
  std::free(Node);
}

// A node about to be freed must not stay behind in a pending notice: its
// parent takes its place (nil for a top-level node).
void TBaseLazyTree::ForgetPendingNode(PLazyNode Node)
{
  PLazyNode parent = Node->ParentNode;
  // Example: a grandchild whose parent is being deleted hands over to the grandparent. If the walk
  // reaches a deleting top-level node, the result is nil.
  PLazyNode replacement = (!parent || parent == FRoot) ? nullptr : parent;
  // The parent may itself be on its way out; the walk settles on a live node.
  while (replacement && replacement->Has(nfDeleting) && replacement->ParentNode != FRoot)
    replacement = replacement->ParentNode;
  if (replacement && replacement->Has(nfDeleting))
    replacement = nullptr;
  if (FLastChangedNode == Node)
    FLastChangedNode = replacement;
  if (FLastStructureChangeNode == Node)
    FLastStructureChangeNode = replacement;
  if (FSelectionAnchor == Node)
    FSelectionAnchor = nullptr;
}

// The edit link writes into its node when the edit ends: an edit whose node
// goes is cancelled first, and dropped even when the link refuses.
void TBaseLazyTree::CancelEditOfFreedNode(PLazyNode Node)
{
  if (!FStates.Contains(tsEditing) || !FEditLink || Node != FEditNode)
    return;
  DoCancelEdit();
  // If cancelling left the edit state set, the state is cleared and the link dropped by force.
  if (FStates.Contains(tsEditing)) {
    ChangeStates({}, {tsEditing});
    FEditLink.reset();
  }
}

void TBaseLazyTree::ClearTree()
{
  if (ReadOnly())
    return;
  // The clipboard is emptied only while it still holds this tree's nodes:
  // whatever the user copied elsewhere since stays.
  if ((FStates.Contains(tsCopyPending) || FStates.Contains(tsCutPending)) && FClipboardObject &&
      OleIsCurrentClipboard(FClipboardObject) == S_OK)
    OleSetClipboard(nullptr);
  // Clipboard marks are cleared before the update starts, whether or not the clipboard was
  // emptied.
  ClearClipboardMarks();
  BeginUpdate();
  auto done = ScopeExit([&] { EndUpdate(); });
  HaltCacheValidation();
  CancelEditNode();
  ClearSelection();
  FFocusedNode = nullptr;
  FPressedCheckNode = nullptr;
  FSelectionAnchor = nullptr;
  // With true, the root also loses nfHasChildren. The visible count and scroll offsets then start
  // again from zero.
  RemoveChildren(FRoot, true);
  FVisibleCount = 0;
  FOffsetX = FOffsetY = 0;
}

void TBaseLazyTree::DetermineHiddenChildrenFlag(PLazyNode Node)
{
  if (Node == FRoot || Node->Has(nfDeleting))
    return;
  TWorkerPause pause(this);
  // The flag is set only when there are children and none is shown; with no children it is
  // cleared.
  if (Node->FirstChildNode && !lt::FirstShownChild(Node))
    Node->StateBits |= nfChildrenHidden;
  else
    Node->StateBits &= ~nfChildrenHidden;
}

// The target tree performs the insertion, so its counters change and not this tree's. amNoWhere
// does nothing.
void TBaseLazyTree::ConnectNode(PLazyNode Node, PLazyNode Target, TLTNodeAttachMode Mode, TBaseLazyTree* TargetTree)
{
  if (Mode == amNoWhere)
    return;
  (TargetTree ? TargetTree : this)->InternalConnectNode(Node, Target, TargetTree ? TargetTree : this, Mode);
}

void TBaseLazyTree::InternalConnectNode(PLazyNode Node, PLazyNode Destination, TBaseLazyTree*, TLTNodeAttachMode Mode)
{
  if (Mode == amNoWhere)
    return;
  HaltCacheValidation();
  // The insert modes link Node among Destination's siblings; the add-child modes link it under
  // Destination.
  PLazyNode parent = (Mode == amInsertBefore || Mode == amInsertAfter) ? Destination->ParentNode : Destination;
  // Every mode comes down to the siblings the node goes between.
  PLazyNode prior, following;
  switch (Mode) {
    case amInsertBefore:
      prior = Destination->PriorSibling;
      following = Destination;
      break;
    case amInsertAfter:
      prior = Destination;
      following = Destination->FollowingSibling;
      break;
    case amAddChildFirst:
      prior = nullptr;
      following = parent->FirstChildNode;
      break;
    default:  // amAddChildLast
      prior = parent->LastChildNode;
      following = nullptr;
      break;
  }
  Node->PriorSibling = prior;
  Node->FollowingSibling = following;
  if (prior)
    prior->FollowingSibling = Node;
  else
    parent->FirstChildNode = Node;
  if (following)
    following->PriorSibling = Node;
  else
    parent->LastChildNode = Node;
  // Indices stay dense: the node takes the next one and its followers move up.
  Node->SiblingIndex = prior ? prior->SiblingIndex + 1 : 0;
  for (PLazyNode n = Node, next = Node->FollowingSibling; next; n = next, next = next->FollowingSibling)
    next->SiblingIndex = n->SiblingIndex + 1;
  Node->ParentNode = parent;
  parent->ChildCount++;
  parent->StateBits |= nfHasChildren;
  // The whole moved subtree counts toward the parent's totals. Height is added only where the
  // parent shows it.
  AdjustTotalCount(parent, Node->SubtreeCount, true);
  if (parent->Has(nfExpanded) && Node->Has(nfVisible))
    AdjustTotalHeight(parent, Node->SubtreeHeight, true);
  if (IsNodeFullyVisible(Node))
    FVisibleCount += 1 + CountVisibleChildren(Node);
  Node->StateBits &= 0xF7E9;
  // A visible node always clears the parent's hidden-children flag. A hidden node sets it only
  // when it is the sole child.
  if (parent != FRoot) {
    if (Node->Has(nfVisible))
      parent->StateBits &= ~nfChildrenHidden;
    else if (parent->ChildCount == 1)
      parent->StateBits |= nfChildrenHidden;
  }
}

void TBaseLazyTree::DisconnectNode(PLazyNode Node, bool KeepFocus, bool Reindex)
{
  InternalDisconnectNode(Node, KeepFocus, Reindex);
}

// Focus and anchor are released before the nfDeleting check, so a node freed during clearing still
// gives them up. Counts and links are left to RemoveChildren for such nodes.
void TBaseLazyTree::InternalDisconnectNode(PLazyNode Node, bool KeepFocus, bool Reindex)
{
  LT_ASSERT(Node && Node != FRoot, "Node must neither be nil nor the root node.");
  HaltCacheValidation();
  if (Node == FFocusedNode && !KeepFocus) {
    FFocusedNode = nullptr;
    DoFocusChange(nullptr, FFocusedColumn);
  }
  if (Node == FSelectionAnchor)
    FSelectionAnchor = FFocusedNode;
  if (Node->Has(nfDeleting))
    return;
  PLazyNode parent = Node->ParentNode;
  Node->StateBits &= ~nfChecking;
  // Both values are read before the parent can lose nfExpanded below, since the totals must be
  // removed under the state they were added with.
  bool fullyVisible = IsNodeFullyVisible(Node);
  bool parentExpanded = parent->Has(nfExpanded);
  // The last child leaving clears the parent's child flags, and a non-root parent also collapses.
  parent->ChildCount--;
  if (parent->ChildCount == 0) {
    parent->StateBits &= ~(nfChildrenHidden | nfHasChildren);
    if (parent != FRoot)
      parent->StateBits &= ~nfExpanded;
  }
  AdjustTotalCount(parent, -std::int64_t(Node->SubtreeCount), true);
  // A hidden child's rows were never part of the parent's height.
  if (parentExpanded && Node->Has(nfVisible))
    AdjustTotalHeight(parent, -std::int64_t(Node->SubtreeHeight), true);
  if (fullyVisible)
    FVisibleCount -= 1 + CountVisibleChildren(Node);

  if (Node->PriorSibling)
    Node->PriorSibling->FollowingSibling = Node->FollowingSibling;
  else
    parent->FirstChildNode = Node->FollowingSibling;
  if (Node->FollowingSibling)
    Node->FollowingSibling->PriorSibling = Node->PriorSibling;
  else
    parent->LastChildNode = Node->PriorSibling;
  if (Reindex) {
    // Sequential renumbering keeps the indices dense even after gaps.
    std::uint32_t index = Node->SiblingIndex;
    for (PLazyNode n = Node->FollowingSibling; n; n = n->FollowingSibling)
      n->SiblingIndex = index++;
  }
  // ParentNode stays set after unlinking, which ForgetPendingNode relies on.
  Node->PriorSibling = Node->FollowingSibling = nullptr;
  if (!parent->Has(nfDeleting))
    DetermineHiddenChildrenFlag(parent);
}

// Top-level nodes are at level 0, their children at 1. Null and the hidden root both give 0.
unsigned TBaseLazyTree::NodeLevel(PLazyNode Node) const
{
  unsigned level = 0;
  if (!Node || Node == FRoot)
    return 0;
  for (PLazyNode n = Node->ParentNode; n && n != FRoot; n = n->ParentNode)
    ++level;
  return level;
}

bool TBaseLazyTree::HasAncestor(PLazyNode Node, PLazyNode Ancestor) const
{
  if (!Node || !Ancestor || Node == Ancestor || Node == FRoot)
    return false;
  // Passing the hidden root as Ancestor returns true for any node below it, because the match is
  // tested before the loop stops at the root.
  for (PLazyNode n = Node->ParentNode; n; n = n->ParentNode) {
    if (n == Ancestor)
      return true;
    if (n == FRoot)
      break;
  }
  return false;
}

// Returns a value below zero when Node1 comes earlier in tree order, above zero when later, and
// zero for the same node. Only the sign matters. An ancestor sorts before its descendants.
int TBaseLazyTree::CompareNodePositions(PLazyNode Node1, PLazyNode Node2) const
{
  LT_ASSERT(Node1 && Node2, "Nodes must never be nil.");
  if (Node1 == Node2)
    return 0;
  if (HasAncestor(Node1, Node2))
    return 1;
  if (HasAncestor(Node2, Node1))
    return -1;
  // The deeper node is lifted to the other's level, then both climb until they share a parent.
  // Their sibling indices then decide: indices 1 and 4 give -3.
  unsigned l1 = NodeLevel(Node1), l2 = NodeLevel(Node2);
  while (l1 > l2) {
    Node1 = Node1->ParentNode;
    --l1;
  }
  while (l2 > l1) {
    Node2 = Node2->ParentNode;
    --l2;
  }
  while (Node1->ParentNode != Node2->ParentNode) {
    Node1 = Node1->ParentNode;
    Node2 = Node2->ParentNode;
  }
  return int(std::int64_t(Node1->SiblingIndex) - std::int64_t(Node2->SiblingIndex));
}

// Walks up to the hidden root and reads that root's ParentNode field as the owning tree.
TBaseLazyTree* TBaseLazyTree::TreeOfNode(PLazyNode Node)
{
  LT_ASSERT(Node, "Node must not be nil.");
  while (!lt::IsHiddenRoot(Node))
    Node = Node->ParentNode;
  return reinterpret_cast<TBaseLazyTree*>(Node->ParentNode);
}

bool TBaseLazyTree::IsNodeVisible(PLazyNode Node)
{
  if (!Node)
    Node = FRoot;
  // A node not yet initialised is initialised first, so its handler can decide the visible flag
  // before it is read.
  if (Node != FRoot && !Node->Has(nfInitialized))
    InitializeNode(Node);
  return Node->Has(nfVisible);
}

void TBaseLazyTree::SetNodeVisible(PLazyNode Node, bool Value)
{
  if (!Node || Node == FRoot || Node->Has(nfVisible) == Value)
    return;
  HaltCacheValidation();
  PLazyNode parent = Node->ParentNode;
  // When hiding, the visible rows are counted before nfVisible is cleared. When showing, the flag
  // is set first, because IsNodeFullyVisible needs it in both cases.
  if (!Value) {
    if (IsNodeFullyVisible(Node))
      FVisibleCount -= 1 + CountVisibleChildren(Node);
    if (parent->Has(nfExpanded))
      AdjustTotalHeight(parent, -std::int64_t(Node->SubtreeHeight), true);
    Node->StateBits &= ~nfVisible;
  } else {
    Node->StateBits |= nfVisible;
    if (parent->Has(nfExpanded))
      AdjustTotalHeight(parent, Node->SubtreeHeight, true);
    if (IsNodeFullyVisible(Node))
      FVisibleCount += 1 + CountVisibleChildren(Node);
  }
  DetermineHiddenChildrenFlag(parent);
  AfterStructureChange();
}

// During an update this only marks the cache stale. Scroll bars and painting wait for the update
// to end.
void TBaseLazyTree::AfterStructureChange()
{
  MarkCacheStale();
  if (!IsUpdating()) {
    RequestCacheValidation();
    UpdateScrollBars(true);
    if (HasWindow())
      Invalidate();
  }
}

bool TBaseLazyTree::IsNodeFullyVisible(PLazyNode Node) const
{
  LT_ASSERT(Node, "Invalid parameter.");
  if (!Node->Has(nfVisible))
    return false;
  // A top-level node also needs the hidden root to be expanded, and a detached node with no parent
  // returns false.
  for (PLazyNode n = Node; n != FRoot; n = n->ParentNode) {
    if (!n->Has(nfVisible) || !n->ParentNode || !n->ParentNode->Has(nfExpanded))
      return false;
  }
  return true;
}

bool TBaseLazyTree::IsFirstShownChild(PLazyNode Parent, PLazyNode Node) const
{
  return lt::FirstShownChild(Parent ? Parent : FRoot) == Node;
}

bool TBaseLazyTree::IsLastShownChild(PLazyNode Parent, PLazyNode Node) const
{
  return lt::LastShownChild(Parent ? Parent : FRoot) == Node;
}

bool TBaseLazyTree::HasShownFollowingSibling(PLazyNode Node) const
{
  return lt::NextShownSibling(Node) != nullptr;
}

bool TBaseLazyTree::SetNodeCheckState(PLazyNode Node, TCheckState Value)
{
  // nfChecking guards against re-entry: a node already in the middle of a check change returns
  // false.
  if (!Node || Node == FRoot || Node->Has(nfChecking))
    return false;
  TWorkerPause pause(this);
  Node->StateBits |= nfChecking;
  if (!Node->Has(nfInitialized))
    InitializeNode(Node);
  ChangeStates({tsCheckPropagation}, {});
  // The guard clears nfChecking and tsCheckPropagation even if a handler throws.
  auto done = ScopeExit([&] {
    Node->StateBits &= ~nfChecking;
    ChangeStates({}, {tsCheckPropagation});
  });
  bool tracking = HasAutoOption(toAutoTristateTracking);
  // For a tracked tristate box, the wanted state is pushed to each enabled child that differs.
  // Each child must pass DoChecking first. The node's own state is then derived from the children
  // afterwards.
  if (Node->CheckKind == ctTriStateCheckBox && tracking && Node->ChildCount > 0 &&
      (Value == csUncheckedNormal || Value == csCheckedNormal)) {
    for (PLazyNode child = Node->FirstChildNode; child; child = child->FollowingSibling)
      if ((child->CheckKind == ctTriStateCheckBox || child->CheckKind == ctCheckBox) &&
          child->NodeCheckState != Value && !child->Has(nfDisabled)) {
        TCheckState state = Value;
        if (DoChecking(child, state))
          DoCheckClick(child, state);
      }
    bool mixed = false, checked = false, unchecked = false;
    for (PLazyNode child = Node->FirstChildNode; child; child = child->FollowingSibling) {
      mixed |= child->NodeCheckState == csMixedNormal;
      checked |= child->NodeCheckState == csCheckedNormal;
      unchecked |= child->NodeCheckState == csUncheckedNormal;
    }
    // Any mixed child, or both checked and unchecked children, give mixed, and only checked
    // children give checked. Otherwise Value stays: children left checked and unchecked turn an
    // unchecked request into mixed.
    if (mixed)
      Value = csMixedNormal;
    else if (checked)
      Value = unchecked ? csMixedNormal : csCheckedNormal;
  }
  if (Node->CheckKind == ctRadioButton && Value == csCheckedNormal) {
    // Every radio sibling, this node included, is unchecked before this node's state is set below.
    for (PLazyNode n = Node->ParentNode->FirstChildNode; n; n = n->FollowingSibling)
      if (n->CheckKind == ctRadioButton)
        n->NodeCheckState = csUncheckedNormal;
    if (HasWindow())
      Invalidate();
  }
  Node->NodeCheckState = Value;
  bool result = true;
  PLazyNode parent = Node->ParentNode;
  if (parent != FRoot && !parent->Has(nfInitialized))
    InitializeNode(parent);
  // The parent is refreshed from its children only when it is an enabled tristate box not already
  // in a check change. Its result becomes the return value.
  if (tracking && (Node->CheckKind == ctTriStateCheckBox || Node->CheckKind == ctCheckBox) && parent != FRoot &&
      !parent->Has(nfChecking) && !parent->Has(nfDisabled) && parent->CheckKind == ctTriStateCheckBox)
    result = UpdateParentCheckState(Node, Value);
  RepaintNode(Node);
  return result;
}
