// Node heights, expanding and collapsing, and the mapping between vertical
// positions and nodes; scroll offsets, scroll bars and repainting.
#include <algorithm>

#include "controls/vtree/BaseLazyTree.h"
#include "controls/vtree/LazyTreeHeader.h"
#include "controls/vtree/LazyTreeErrors.h"
#include "controls/vtree/NodeWalk.h"
#include "platform/base/ScopeGuard.h"
#include "platform/classes/graphics/CustomImageList.h"
#include "platform/win/win.h"

unsigned TBaseLazyTree::NodeHeightOf(PLazyNode Node)
{
  if (!Node || Node == FRoot)
    return 0;
  if (HasMiscOption(toVariableNodeHeight))
    MeasureNodeHeight(Canvas(), Node);
  return Node->NodeHeight;
}

void TBaseLazyTree::MeasureNodeHeight(TCanvas* TargetCanvas, PLazyNode Node)
{
  // Each node is measured once until ForgetMeasuredHeight clears the flag, so NodeHeightOf can
  // call this on every query.
  if (Node->Has(nfHeightMeasured))
    return;
  {
    TWorkerPause pause(this);
    // The flag is set before DoMeasureItem runs. A nested NodeHeightOf for the same node, for
    // example from SetNodeHeight's repaint, then returns at once instead of measuring again.
    Node->StateBits |= nfHeightMeasured;
  }
  int height = Node->NodeHeight;
  // The owner starts from the current height and changes it only if it wants to. An unchanged
  // value avoids all the sum and repaint work.
  DoMeasureItem(TargetCanvas, Node, height);
  if (height != Node->NodeHeight)
    SetNodeHeight(Node, height);
}

void TBaseLazyTree::ForgetMeasuredHeight(PLazyNode Node)
{
  if (!Node || !Node->Has(nfHeightMeasured))
    return;
  TWorkerPause pause(this);
  Node->StateBits &= std::uint16_t(~nfHeightMeasured);
}

// Height is clamped before the no-change test, so a request of 0 for a node that is already 1
// pixel high changes nothing. Example: 70000 becomes 65535 and -5 becomes 1.
void TBaseLazyTree::SetNodeHeight(PLazyNode Node, int Height)
{
  // The record holds 16 bits: an owner's zero, negative or huge height would
  // corrupt the unsigned subtree sums.
  Height = std::clamp(Height, 1, 65535);
  // The hidden root has no row of its own, and a read-only tree keeps its heights.
  if (!Node || Node == FRoot || Node->NodeHeight == Height || ReadOnly())
    return;
  HaltCacheValidation();
  // The difference is taken against the old height and then passed as a relative change (true) up
  // through the parent sums. Example: 18 to 30 adds 12 to every ancestor's subtree height.
  int diff = Height - int(Node->NodeHeight);
  Node->NodeHeight = std::uint16_t(Height);
  AdjustTotalHeight(Node, diff, true);
  // Rows hidden by a collapsed or invisible ancestor take no space on screen, so only a shown node
  // needs a repaint and new scroll bars. The stale cache is still rebuilt later.
  if (IsNodeFullyVisible(Node)) {
    MarkCacheStale();
    if (!IsUpdating()) {
      RequestCacheValidation();
      RepaintFromNode(Node);
      UpdateScrollBars(true);
    }
  }
}

void TBaseLazyTree::SetExpanded(PLazyNode Node, bool Value)
{
  // Toggling is only needed when the current state differs, so asking for the state a node already
  // has is a no-op.
  if (Node && Node != FRoot && Node->Has(nfExpanded) != Value)
    ToggleExpansion(Node);
}

void TBaseLazyTree::ToggleExpansion(PLazyNode Node)
{
  LT_ASSERT(Node, "Node must not be nil.");
  if (Node->Has(nfDeleting) || Node == FRoot)
    return;
  // The top row is remembered before the change. If it is the same afterwards, only the part from
  // this node down is repainted; otherwise the whole client area is.
  PLazyNode top = IsUpdating() || !HasWindow() ? nullptr : TopNode();
  bool changed = false;
  bool expanded = false;
  if (Node->Has(nfExpanded)) {
    // The owner may veto the collapse, and then nothing changes at all.
    if (!DoCollapsing(Node))
      return;
    if (!IsUpdating() && HasWindow() && FOptions->AnimationOptions().Contains(toAnimatedToggle) &&
        !FStates.Contains(tsCollapsing))
      AnimateToggle(Node, false, std::int64_t(Node->SubtreeHeight) - Node->NodeHeight);
    HaltCacheValidation();
    bool fully = IsNodeFullyVisible(Node);
    // Children are counted only while the node is fully visible, because only then were they
    // included in FVisibleCount.
    Cardinal shown = fully ? CountVisibleChildren(Node) : 0;
    // Passes the node's own row height with false, where SetNodeHeight passes a difference with
    // true. The subtree shrinks back to the node's row.
    AdjustTotalHeight(Node, Node->NodeHeight, false);
    FVisibleCount -= shown;
    Node->StateBits &= ~nfExpanded;
    changed = true;
    DoCollapsed(Node);
    if (HasAutoOption(toAutoFreeOnCollapse) && Node->ChildCount > 0) {
      RemoveChildren(Node, false);
      // After the children are freed, the flag keeps the expand button. The next expand asks the
      // owner for the children again through InitializeChildren.
      Node->StateBits |= nfHasChildren;
    }
  } else {
    if (!DoExpanding(Node))
      return;
    if (!Node->Has(nfInitialized)) {
      InitializeNode(Node);
      // InitializeNode may expand the node itself, which ends the toggle here.
      if (Node->Has(nfExpanded))
        return;  // the initialisation expanded it
    }
    if (Node->Has(nfHasChildren) && Node->ChildCount == 0)
      InitializeChildren(Node);
    if (Node->ChildCount > 0) {
      HaltCacheValidation();
      // The height added is the sum of the visible children's whole subtrees, each of which keeps
      // its own expansion. Example: children of 18 and 54 add 72.
      std::int64_t open = 0;
      for (PLazyNode c = Node->FirstChildNode; c; c = c->FollowingSibling)
        if (c->Has(nfVisible))
          open += c->SubtreeHeight;
      if (!IsUpdating() && HasWindow() && FOptions->AnimationOptions().Contains(toAnimatedToggle) &&
          !FStates.Contains(tsExpanding) && !FStates.Contains(tsPainting) && NextVisibleNodeRaw(Node)) {
        int rowTop = NodeDisplayRect(Node, NoColumn, false).Top;
        if (rowTop >= 0 && rowTop < ClientHeight())
          AnimateToggle(Node, true, open);
      }
      // The flag is set before AdjustTotalHeight and before the visibility check, so that the
      // children count as shown.
      Node->StateBits |= nfExpanded;
      AdjustTotalHeight(Node, open, true);
      if (IsNodeFullyVisible(Node))
        FVisibleCount += CountVisibleChildren(Node);
      changed = expanded = true;
      DoExpanded(Node);
    }
  }
  if (changed) {
    MarkCacheStale();
    if (!IsUpdating()) {
      RequestCacheValidation();
      // With no children, only this row changes, for example its button disappearing.
      if (Node->ChildCount > 0) {
        UpdateScrollBars(true);
        if (expanded && HasAutoOption(toAutoScrollOnExpand) && HasWindow()) {
          // A subtree taller than the view is shown from its top. Otherwise the last child is
          // scrolled in, which brings the whole subtree into view.
          if (int(Node->SubtreeHeight) > ClientHeight())
            ScrollNodeToTop(Node);
          else if (Node->LastChildNode)
            BringNodeIntoView(Node->LastChildNode, HasSelectionOption(toCenterScrollIntoView), false);
        }
        if (HasWindow()) {
          if (top == TopNode())
            RepaintFromNode(Node);
          else
            Invalidate();
        }
      } else {
        RepaintNode(Node);
      }
    }
  } else if (!IsUpdating()) {
    RepaintNode(Node);
  }
}

void TBaseLazyTree::ExpandSubtree(PLazyNode Node)
{
  // An empty tree has nothing to expand.
  if (!FRoot->FirstChildNode)
    return;
  ChangeStates({tsExpanding}, {});
  BeginUpdate();
  // The update lock and the tsExpanding state are released even if an owner event throws.
  // tsExpanding keeps ToggleExpansion from animating each node.
  auto done = ScopeExit([&] {
    EndUpdate();
    ChangeStates({}, {tsExpanding});
  });
  PLazyNode stop = nullptr;
  PLazyNode run = Node && Node != FRoot ? Node : FirstTopLevelNode();
  if (Node && Node != FRoot) {
    // The walk stops at the first following sibling of the node or of one of its ancestors, which
    // is the first node after the subtree in tree order. Without a node, stop stays null and the
    // whole tree is walked.
    for (PLazyNode n = Node; n != FRoot && !stop; n = n->ParentNode)
      stop = n->FollowingSibling;
  }
  while (run && run != stop) {
    if (!run->Has(nfInitialized))
      InitializeNode(run);
    // Leaves too: the owner is asked for every node and may give it children.
    if (!run->Has(nfExpanded))
      ToggleExpansion(run);
    // NextNode runs after the toggle, so children that were just added are visited too.
    run = NextNode(run);
  }
}

void TBaseLazyTree::CollapseSubtree(PLazyNode Node)
{
  if (!FRoot->FirstChildNode)
    return;
  if (!Node)
    Node = FRoot;
  ChangeStates({tsCollapsing}, {});
  BeginUpdate();
  auto done = ScopeExit([&] {
    EndUpdate();
    ChangeStates({}, {tsCollapsing});
  });
  // What is not shown keeps its expansion: the walk starts at the last row
  // shown under the node.
  PLazyNode run = LastVisibleDescendantOfRaw(Node);
  while (run && run != Node) {
    PLazyNode prior = PreviousNodeRaw(run);
    if (run->Has(nfExpanded) && run->Has(nfHasChildren))
      ToggleExpansion(run);
    run = prior;
  }
  // The node itself is collapsed last. The hidden root is never collapsed, so
  // CollapseSubtree(nullptr) collapses every top-level node and leaves the root open.
  if (Node != FRoot && Node->Has(nfExpanded) && Node->Has(nfHasChildren))
    ToggleExpansion(Node);
}

void TBaseLazyTree::ResetNode(PLazyNode Node)
{
  CancelEditNode();
  // Resetting the root or nothing means the whole tree.
  if (!Node || Node == FRoot) {
    ClearTree();
    return;
  }
  DoReset(Node);
  RemoveChildren(Node, false);
  HaltCacheValidation();
  if (Node->Has(nfExpanded)) {
    // Only an expanded node carries its children's height in its subtree sum, so only then is the
    // sum set back to its own row.
    AdjustTotalHeight(Node, Node->NodeHeight, false);
  }
  // Clearing nfInitialized and nfHasChildren makes the next access ask the owner about the node
  // again, as if it were new.
  Node->StateBits &= ~(nfInitialized | nfChecking | nfClipMarked | nfDeleting | nfExpanded | nfHasChildren |
                       nfHeightMeasured);
  MarkCacheStale();
  if (!IsUpdating())
    RequestCacheValidation();
  RepaintNode(Node);
}

PLazyNode TBaseLazyTree::NodeAtOffset(int Y, bool Relative, int* NodeTopOut)
{
  AdoptFinishedCache();
  // Negative positions are clamped to 0 before the scroll offset is applied.
  if (Y < 0)
    Y = 0;
  // FOffsetY is never above 0, so subtracting it adds the scrolled distance. Example: FOffsetY
  // -300 and Y 50 give the absolute position 350.
  if (Relative)
    Y -= FOffsetY;
  std::int64_t sum = 0;
  PLazyNode node;
  if (FStates.Contains(tsUseCache) && !FPositionCache.empty()) {
    // upper_bound finds the first entry below Y, and stepping back gives the last entry at or
    // above it. Example: cache tops 0, 1800 and 3600 with Y 2000 start the walk at the 1800 entry.
    // If even the first entry is lower than Y, the walk starts there.
    auto it = std::upper_bound(FPositionCache.begin(), FPositionCache.end(), Y,
                               [](int y, const TCacheEntry& e) { return std::int64_t(y) < std::int64_t(e.AbsoluteTop); });
    if (it != FPositionCache.begin())
      --it;
    node = it->Node;
    sum = it->AbsoluteTop;
  } else {
    node = FirstVisibleNodeRaw();
  }
  while (node && node != FRoot) {
    // A visible node whose subtree reaches past Y contains the answer. It is either this row or,
    // for an expanded parent, one of its children, so the walk goes down instead of sideways.
    if (node->Has(nfVisible) && Y < sum + std::int64_t(node->SubtreeHeight)) {
      std::int64_t h = NodeHeightOf(node);
      if (Y < sum + h || !node->FirstChildNode || !node->Has(nfExpanded))
        break;
      sum += h;
      node = node->FirstChildNode;
      continue;
    }
    if (node->Has(nfVisible))
      sum += node->SubtreeHeight;
    // On to the next sibling, climbing where a level ends.
    PLazyNode next = nullptr;
    for (PLazyNode n = node; !next;) {
      if (n->FollowingSibling) {
        next = n->FollowingSibling;
        break;
      }
      n = n->ParentNode;
      if (n == FRoot)
        break;
    }
    // next stays null when the last sibling of every level has been passed. The result is then
    // nullptr, and sum is the total height.
    node = next;
  }
  if (node == FRoot)
    node = nullptr;
  if (NodeTopOut)
    *NodeTopOut = int(sum) + (Relative ? FOffsetY : 0);
  return node;
}

PLazyNode TBaseLazyTree::NodeAtPoint(int, int Y)
{
  return NodeAtOffset(Y, true);
}

int TBaseLazyTree::NodeTopWithoutCache(PLazyNode Node) const
{
  // The rows above a node are its shown prior siblings' subtrees and, on each
  // level up, the parent's own row.
  std::int64_t top = 0;
  for (PLazyNode n = Node; n != FRoot; n = n->ParentNode) {
    for (PLazyNode s = n->PriorSibling; s; s = s->PriorSibling)
      if (s->Has(nfVisible))
        top += s->SubtreeHeight;
    // Top-level nodes add no parent row, because the hidden root has none.
    if (n->ParentNode != FRoot)
      top += n->ParentNode->NodeHeight;
  }
  // Example: the second child of top-level A, with a first sibling whose visible subtree is 40,
  // A's row of 20, and prior top-level subtrees of 100, gets 160.
  return int(top);
}

int TBaseLazyTree::NodeTop(PLazyNode Node)
{
  AdoptFinishedCache();
  if (!FStates.Contains(tsUseCache) || FPositionCache.empty())
    return NodeTopWithoutCache(Node);
  // The last entry that does not come after the node, then the rows between.
  std::size_t lo = 0, hi = FPositionCache.size();
  // Binary search, keeping lo on an entry that does not come after the node. It relies on the
  // cache being in tree order.
  while (hi - lo > 1) {
    std::size_t mid = (lo + hi) / 2;
    if (CompareNodePositions(FPositionCache[mid].Node, Node) <= 0)
      lo = mid;
    else
      hi = mid;
  }
  // Entry 0 itself can lie after the node, and then the cache gives no starting point.
  if (CompareNodePositions(FPositionCache[lo].Node, Node) > 0)
    return NodeTopWithoutCache(Node);
  std::int64_t top = FPositionCache[lo].AbsoluteTop;
  // From the cached node, each shown row up to the node adds its stored height. NodeHeight is read
  // directly here, without measuring the row.
  for (PLazyNode n = FPositionCache[lo].Node; n && n != Node; n = lt::NextShownWithin(n, FRoot))
    top += n->NodeHeight;
  return int(top);
}

int TBaseLazyTree::ImagesWidth(PLazyNode Node, bool WithCheck, TColumnIndex Column)
{
  int width = 0;
  bool ghosted;
  // Each image present takes its width plus 2 pixels of spacing. The check image counts only when
  // WithCheck is set and the node has a check kind.
  if (WithCheck && HasMiscOption(toCheckSupport) && CheckImages() && Node->CheckKind != ctNone)
    width += CheckImages()->Width() + 2;
  if (FStateImages && DoGetImageIndex(Node, ikState, Column, ghosted) >= 0)
    width += FStateImages->Width() + 2;
  if (FImages && DoGetImageIndex(Node, ikNormal, Column, ghosted) >= 0)
    width += FImages->Width() + 2;
  return width;
}

TRect TBaseLazyTree::NodeDisplayRect(PLazyNode Node, TColumnIndex Column, bool TextOnly, bool Unclipped)
{
  LT_ASSERT(Node, "Node must not be nil.");
  LT_ASSERT(Node != FRoot, "Node must not be the hidden root node.");
  if (!Node->Has(nfInitialized))
    InitializeNode(Node);
  const TLazyTreeColumns& columns = FHeader->Columns();
  bool inColumn = UseColumns() && columns.IsValidColumn(Column);
  bool treeColumn = Column <= NoColumn || Column == MainColumn();
  int indent = 0;
  for (PLazyNode n = Node; n != FRoot; n = n->ParentNode) {
    // A node under a hidden or collapsed ancestor has no place on screen, and gets an empty
    // rectangle.
    if (!n->Has(nfVisible) || !n->ParentNode->Has(nfExpanded))
      return TRect();
    // Only the tree column is indented: one FIndent per level below the top level.
    if (treeColumn && n->ParentNode != FRoot)
      indent += int(FIndent);
  }
  int top = NodeTop(Node);
  // A row spans at least the client width, and is wider when the horizontal range is.
  int width = std::max<int>(HasWindow() ? ClientWidth() : Width(), FRangeX);
  TRect r(0, top, width, top + int(NodeHeightOf(Node)));
  bool rtl = UseRightToLeftReading();
  TAlignment alignment = FAlignment;
  if (inColumn) {
    // The cell: the column's span on screen, its right edge left to the grid line.
    const TLazyTreeColumn* column = columns.Item(Column);
    r.Left = FOffsetX + column->Left();
    r.Right = r.Left + column->Width() - 1;
    OffsetRect(&r, 0, FOffsetY);
    rtl = column->UseRightToLeftReading();
    alignment = column->Alignment();
  } else {
    OffsetRect(&r, FOffsetX, FOffsetY);
  }
  if (TextOnly) {
    // The text starts after the margin, the indentation, the root level's extra indent and the
    // images. With right-to-left reading this space is taken from the right edge, and left and
    // right alignment swap.
    int start = FMargin + indent;
    if (treeColumn && HasPaintOption(toShowRoot))
      start += int(FIndent);
    start += ImagesWidth(Node, treeColumn, Column);
    int textWidth = DoGetNodeWidth(Node, Column, Canvas());
    if (rtl) {
      r.Right -= start;
      if (alignment == taLeftJustify)
        alignment = taRightJustify;
      else if (alignment == taRightJustify)
        alignment = taLeftJustify;
    } else {
      r.Left += start;
    }
    // Text wider than the space keeps the whole span unless Unclipped is set. Example for centred
    // text: Left 100, width 200 and text 50 give 175 to 225.
    if (Unclipped || textWidth < r.Width()) {
      switch (alignment) {
        case taLeftJustify: r.Right = r.Left + textWidth; break;
        case taRightJustify: r.Left = r.Right - textWidth; break;
        default: {
          int left = r.Left + (r.Width() - textWidth) / 2;
          r.Left = left;
          r.Right = left + textWidth;
          break;
        }
      }
    }
  }
  return r;
}

bool TBaseLazyTree::BringNodeIntoView(PLazyNode Node, bool Center, bool Horizontally)
{
  if (!Node || Node == FRoot)
    return false;
  // Collapsed ancestors are expanded first, because NodeDisplayRect gives a hidden node an empty
  // rectangle.
  for (PLazyNode p = Node->ParentNode; p != FRoot; p = p->ParentNode)
    if (!p->Has(nfExpanded))
      ToggleExpansion(p);
  // The focused cell is what the user looks for, in whichever column it lies.
  TRect r = NodeDisplayRect(Node, UseColumns() ? FFocusedColumn : NoColumn, !HasMiscOption(toGridExtensions));
  int clientHeight = HasWindow() ? ClientHeight() : Height();
  int clientWidth = HasWindow() ? ClientWidth() : Width();
  bool scrolled = false;
  int newY = FOffsetY;
  if (r.Top < 0) {
    // The row's top goes to the client top, or to the middle when centring. Example: FOffsetY -500
    // and r.Top -40 give -460.
    newY = FOffsetY - r.Top + (Center ? clientHeight / 2 : 0);
    scrolled = true;
  } else if (r.Bottom > clientHeight || Center) {
    // Rows wider than the client area bring the horizontal bar, which would
    // cover a row placed at the very bottom.
    if (!UseColumns() && !HorizontalScrollBarShown() && FRangeX > clientWidth)
      clientHeight -= GetSystemMetrics(SM_CYHSCROLL);
    int target = Center ? clientHeight / 2 : clientHeight;
    int bottom = Center ? (r.Top + r.Bottom) / 2 : r.Bottom;
    // The row's bottom, or its middle, is moved to the target line. Example: client 300, r.Bottom
    // 340 and FOffsetY -100 give -140.
    newY = FOffsetY + (target - bottom);
    scrolled = true;
  }
  int newX = FOffsetX;
  if (Horizontally && (r.Left < 0 || r.Right > clientWidth)) {
    // The cell's centre is moved to the centre of the client area.
    newX = FOffsetX + clientWidth / 2 - (r.Left + r.Right) / 2;
    scrolled = true;
  }
  if (scrolled)
    SetOffsetXY(newX, newY);
  // The result tells whether a new offset was asked for. The clamp in DoSetOffsetXY can still
  // leave the view where it was.
  return scrolled;
}

void TBaseLazyTree::ScrollNodeToTop(PLazyNode Node)
{
  if (!Node || Node == FRoot)
    return;
  for (PLazyNode p = Node->ParentNode; p != FRoot; p = p->ParentNode)
    if (!p->Has(nfExpanded))
      ToggleExpansion(p);
  TRect r = NodeDisplayRect(Node, NoColumn, true);
  // Subtracting the row's client-relative top puts the row at the top of the view, within the
  // clamp of the offsets.
  SetOffsetY(FOffsetY - r.Top);
}

void TBaseLazyTree::RepaintNode(PLazyNode Node)
{
  if (IsUpdating() || !HasWindow() || !Node || Node == FRoot)
    return;
  if (!IsNodeFullyVisible(Node))
    return;
  TRect r = NodeDisplayRect(Node, NoColumn, false);
  InvalidateRect(Handle(), &r, FALSE);
}

void TBaseLazyTree::RepaintFromNode(PLazyNode Node)
{
  if (IsUpdating() || !HasWindow())
    return;
  if (!Node || Node == FRoot) {
    Invalidate();
    return;
  }
  if (!Node->Has(nfInitialized) || !IsNodeFullyVisible(Node))
    return;
  TRect r = NodeDisplayRect(Node, NoColumn, false);
  // Changing one row moves every row below it, so the invalidated area runs from the row's top to
  // the bottom of the client area.
  if (r.Top < ClientHeight()) {
    TRect area(0, std::max<int>(r.Top, 0), ClientWidth(), ClientHeight());
    InvalidateRect(Handle(), &area, FALSE);
  }
}

void TBaseLazyTree::RepaintColumn(TColumnIndex Column)
{
  if (IsUpdating() || !HasWindow() || !FHeader->Columns().IsValidColumn(Column))
    return;
  TRect r(0, 0, ClientWidth(), ClientHeight());
  int left = 0, right = 0;
  // The column's horizontal span, over the full client height.
  FHeader->Columns().Item(Column)->AbsoluteBounds(left, right);
  r.Left = left;
  r.Right = right;
  InvalidateRect(Handle(), &r, FALSE);
}

void TBaseLazyTree::RedrawNodeNow(PLazyNode Node)
{
  if (!HasWindow() || !Node || Node == FRoot)
    return;
  TRect r = NodeDisplayRect(Node, NoColumn, false);
  // An empty rectangle means the node is not shown, so there is nothing to paint.
  if (IsRectEmpty(&r))
    return;
  InvalidateRect(Handle(), &r, FALSE);
  // UpdateWindow paints at once, instead of waiting for the next paint message.
  UpdateWindow(Handle());
}

void TBaseLazyTree::SetOffsetXY(int X, int Y)
{
  DoSetOffsetXY(TPoint(X, Y), suoAll);
}

// Without columns the range is the widest row in view. Every row has room
// for the state and normal images whenever their lists are set, so that the
// range does not change as images come and go.
int TBaseLazyTree::WidestRowInView()
{
  const int imagesRoom = (FStateImages ? FStateImages->Width() + 2 : 0) + (FImages ? FImages->Width() + 2 : 0);
  int widest = 0;
  int y = 0;
  int top = 0;
  // The walk starts at the row at the top of the view. Its client-relative top can be above 0 when
  // the row is partly scrolled out.
  PLazyNode n = NodeAtOffset(0, true, &top);
  y = top;
  while (n && y < ClientHeight()) {
    if (!n->Has(nfInitialized))
      InitializeNode(n);
    // Example: level 2 with toShowRoot, FIndent 18 and two image lists of width 16 give 3*18 + 36
    // = 90 before the text.
    int offset = int(NodeLevel(n) + (HasPaintOption(toShowRoot) ? 1 : 0)) * int(FIndent) + imagesRoom;
    if (HasMiscOption(toCheckSupport) && CheckImages() && n->CheckKind != ctNone)
      offset += CheckImages()->Width() + 2;
    widest = std::max(widest, offset + DoGetNodeWidth(n, NoColumn, Canvas()));
    y += int(NodeHeightOf(n));
    n = NextVisibleNodeRaw(n);
  }
  // The margin is added on both sides.
  return widest + 2 * FMargin;
}

void TBaseLazyTree::UpdateScrollBars(bool DoRepaint)
{
  UpdateHorizontalScrollBar(DoRepaint);
  UpdateVerticalScrollBar(DoRepaint);
}

// One bar: shown with its range while something can scroll (or always, then
// disabled when nothing can), hidden with an empty range otherwise. Answers
// the position the platform kept, which a shrunken range may have lowered.
int TBaseLazyTree::ApplyScrollBar(int Bar, int Range, int Page, int Offset, bool DoRepaint)
{
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_ALL;
  if (Page < Range || FScrollBarOptions->AlwaysVisible()) {
    info.nMin = 0;
    info.nMax = Range;
    // With nMax at Range and nPage at Page+1, the highest position is Range-Page. This matches the
    // lowest offset DoSetOffsetXY allows. Example: range 1000 and page 300 give positions 0 to
    // 700, so offset -700.
    info.nPage = UINT(std::max(0, Page + 1));
    // Offsets are 0 or negative, and bar positions are their negation.
    info.nPos = -Offset;
    if (FScrollBarOptions->AlwaysVisible())
      info.fMask |= SIF_DISABLENOSCROLL;
    ShowScrollBar(Handle(), Bar, TRUE);
    SetScrollInfo(Handle(), Bar, &info, DoRepaint);
  } else {
    // A hidden bar has nothing to redraw.
    ShowScrollBar(Handle(), Bar, FALSE);
    // The zeroed info leaves an empty range, so the position read back is 0.
    SetScrollInfo(Handle(), Bar, &info, FALSE);
  }
  return GetScrollPos(Handle(), Bar);
}

bool TBaseLazyTree::HorizontalScrollBarShown()
{
  return HasWindow() && (GetWindowLongPtr(Handle(), GWL_STYLE) & WS_HSCROLL) != 0;
}

// The offsets follow the position the platform ends up with: content that
// shrank under a scrolled tree comes back into view.
void TBaseLazyTree::UpdateHorizontalScrollBar(bool DoRepaint)
{
  if (!HasWindow())
    return;
  if (UseColumns()) {
    FRangeX = FHeader->Columns().TotalWidth();
  } else {
    FRangeX = WidestRowInView();
  }
  TScrollStyle bars = FScrollBarOptions->ScrollBars();
  if (bars == ssHorizontal || bars == ssBoth) {
    // The bar position the platform kept becomes the offset again.
    SetOffsetX(-ApplyScrollBar(SB_HORZ, FRangeX, ClientWidth(), FOffsetX, DoRepaint));
  } else {
    ShowScrollBar(Handle(), SB_HORZ, FALSE);
    SetOffsetX(FOffsetX);
  }
}

void TBaseLazyTree::UpdateVerticalScrollBar(bool DoRepaint)
{
  if (!HasWindow())
    return;
  // The root's height is raised to at least one default row, so that even an empty tree has that
  // much range.
  if (FRoot->SubtreeHeight < FDefaultNodeHeight)
    FRoot->SubtreeHeight = FDefaultNodeHeight;
  TScrollStyle bars = FScrollBarOptions->ScrollBars();
  if (bars == ssVertical || bars == ssBoth) {
    SetOffsetY(-ApplyScrollBar(SB_VERT, RangeY(), ClientHeight(), FOffsetY, DoRepaint));
  } else {
    ShowScrollBar(Handle(), SB_VERT, FALSE);
    SetOffsetY(FOffsetY);
  }
}
