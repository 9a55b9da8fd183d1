// The selection: nfSelected on each node plus an array sorted by address,
// click selection with modifiers and the rubber band.
#include <algorithm>
#include <cstdint>

#include "controls/vtree/BaseLazyTree.h"
#include "controls/vtree/LazyTreeColumns.h"
#include "controls/vtree/LazyTreeErrors.h"
#include "controls/vtree/LazyTreeHeader.h"
#include "controls/vtree/NodeWalk.h"
#include "platform/classes/ShiftState.h"
#include "platform/classes/graphics/CustomImageList.h"

namespace {

std::uintptr_t Key(PLazyNode n)
{
  return reinterpret_cast<std::uintptr_t>(n);
}

bool Marked(PLazyNode n)
{
  return (Key(n) & 1) != 0;
}

PLazyNode Unmarked(PLazyNode n)
{
  return reinterpret_cast<PLazyNode>(Key(n) & ~std::uintptr_t(1));
}

}  // namespace

int TBaseLazyTree::FindInSelection(PLazyNode Node) const
{
  auto it = std::lower_bound(FSelection.begin(), FSelection.end(), Node,
                             [](PLazyNode a, PLazyNode b) { return Key(a) < Key(b); });
  if (it != FSelection.end() && Unmarked(*it) == Node)
    return int(it - FSelection.begin());
  return -1;
}

void TBaseLazyTree::AddToSelection(PLazyNode Node)
{
  LT_ASSERT(Node, "Node must not be nil!");
  if (Node->Has(nfSelected))
    return;
  TWorkerPause pause(this);
  Node->StateBits |= nfSelected;
  auto it = std::lower_bound(FSelection.begin(), FSelection.end(), Node,
                             [](PLazyNode a, PLazyNode b) { return Key(a) < Key(b); });
  if (it != FSelection.end() && Unmarked(*it) == Node)
    *it = Node;  // taken out earlier in this update: back in place
  else
    FSelection.insert(it, Node);
  ++FSelectionCount;
}

void TBaseLazyTree::AddToSelection(const std::vector<PLazyNode>& Nodes)
{
  for (PLazyNode n : Nodes)
    AddToSelection(n);
}

void TBaseLazyTree::RemoveFromSelection(PLazyNode Node)
{
  LT_ASSERT(Node, "Node must not be nil!");
  if (!Node->Has(nfSelected))
    return;
  TakeOutOfSelection(Node, IsUpdating());
  if (FSelectionCount == 0)
    ResetRangeAnchor();
}

// Unselects a node; a marked entry stays in the array until it is packed.
void TBaseLazyTree::TakeOutOfSelection(PLazyNode Node, bool MarkOnly)
{
  TWorkerPause pause(this);
  Node->StateBits &= ~nfSelected;
  int index = FindInSelection(Node);
  if (index >= 0) {
    if (MarkOnly)
      FSelection[std::size_t(index)] = reinterpret_cast<PLazyNode>(Key(Node) | 1);
    else
      FSelection.erase(FSelection.begin() + index);
  }
  --FSelectionCount;
}

// Clearing without notice: a range started next begins at the focused node,
// and a pending clear of the press that led here has nothing left to clear.
void TBaseLazyTree::InternalClearSelection()
{
  TWorkerPause pause(this);
  for (PLazyNode n : FSelection)
    if (!Marked(n))
      n->StateBits &= ~nfSelected;
  FSelection.clear();
  FSelectionCount = 0;
  ResetRangeAnchor();
  ChangeStates({}, {tsClearPending});
}

// A range starts anew at the focused node, at no level yet.
void TBaseLazyTree::ResetRangeAnchor()
{
  FSelectionAnchor = FFocusedNode;
  FLastSelectionLevel = -1;
}

int TBaseLazyTree::CompactSelection(std::vector<PLazyNode>& Array, int Count)
{
  if (Count == 0)
    return -1;
  int kept = 0;
  for (int i = 0; i < Count; ++i)
    if (!Marked(Array[std::size_t(i)]))
      Array[std::size_t(kept++)] = Array[std::size_t(i)];
  Array.resize(std::size_t(kept));
  return kept;
}

void TBaseLazyTree::CompactOwnSelection()
{
  CompactSelection(FSelection, int(FSelection.size()));
  FSelectionCount = int(FSelection.size());
}

void TBaseLazyTree::SetNodeSelected(PLazyNode Node, bool Value)
{
  if (!Node || Node == FRoot || Node->Has(nfSelected) == Value)
    return;
  if (Value) {
    if (FSelectionCount == 0)
      FSelectionAnchor = Node;
    else if (!HasSelectionOption(toMultiSelect))
      ClearSelection();
    AddToSelection(Node);
    Change(Node);
    FocusShownColumn();
    if (!FSelectionAnchor)
      FSelectionAnchor = Node;
  } else {
    RemoveFromSelection(Node);
    Change(Node);
  }
  if (IsNodeFullyVisible(Node))
    RepaintNode(Node);
}

// A selection needs a focused cell that shows: a focused column of -1 or a
// hidden one moves to the main column, or to the first visible column when
// the main one is hidden.
void TBaseLazyTree::FocusShownColumn()
{
  const TLazyTreeColumns& columns = FHeader->Columns();
  TColumnIndex main = MainColumn();
  if (!columns.IsValidColumn(main))
    return;
  if (FFocusedColumn >= 0 && columns.IsValidColumn(FFocusedColumn) && columns.Item(FFocusedColumn)->Visible())
    return;
  FFocusedColumn = columns.Item(main)->Visible() ? main : columns.FirstVisibleColumn();
}

void TBaseLazyTree::ClearSelection()
{
  if (FSelectionCount == 0 || FDestroying)
    return;
  if (!IsUpdating() && HasWindow())
    for (PLazyNode n : FSelection)
      if (!Marked(n) && IsNodeFullyVisible(n))
        RepaintNode(n);
  if (IsUpdating())
    CompactOwnSelection();
  InternalClearSelection();
  Change(nullptr);
}

void TBaseLazyTree::SelectAllNodes(bool VisibleOnly)
{
  if (!HasSelectionOption(toMultiSelect))
    return;
  std::vector<PLazyNode> list;
  PLazyNode n = VisibleOnly ? FirstVisibleNode() : FirstTopLevelNode();
  while (n) {
    if (!n->Has(nfSelected))
      list.push_back(n);
    n = VisibleOnly ? NextVisibleNode(n) : NextNode(n);
  }
  if (list.empty())
    return;
  AddToSelection(list);
  Change(list.size() == 1 ? list.front() : nullptr);
  if (HasWindow())
    Invalidate();
}

std::vector<PLazyNode> TBaseLazyTree::NodesWith(std::uint16_t Bit, bool Resolve) const
{
  std::vector<PLazyNode> result;
  PLazyNode n = FRoot->FirstChildNode;
  while (n) {
    if (n->Has(Bit)) {
      result.push_back(n);
      if (Resolve) {
        // Skip the subtree: its marked nodes go with their ancestor.
        while (n != FRoot && !n->FollowingSibling)
          n = n->ParentNode;
        n = n == FRoot ? nullptr : n->FollowingSibling;
        continue;
      }
    }
    n = NextNodeRaw(n);
  }
  return result;
}

std::vector<PLazyNode> TBaseLazyTree::SortedSelection(bool Resolve)
{
  if (FSelectionCount == 0)
    return {};
  return NodesWith(nfSelected, Resolve);
}

std::vector<PLazyNode> TBaseLazyTree::SortedClipMarked(bool Resolve)
{
  if (!FStates.Contains(tsCopyPending) && !FStates.Contains(tsCutPending))
    return {};
  return NodesWith(nfClipMarked, Resolve);
}

void TBaseLazyTree::SelectNodes(PLazyNode StartNode, PLazyNode EndNode, bool AddOnly)
{
  LT_ASSERT(EndNode, "EndNode must not be nil!");
  if (StartNode && !IsNodeVisible(StartNode))
    StartNode = PreviousVisibleNode(StartNode);
  if (!StartNode)
    StartNode = FirstTopLevelNode();
  if (CompareNodePositions(StartNode, EndNode) > 0)
    std::swap(StartNode, EndNode);
  PLazyNode anchor = FSelectionAnchor;
  if (!AddOnly)
    InternalClearSelection();
  std::vector<PLazyNode> range;
  for (PLazyNode n = StartNode; n; n = NextVisibleNode(n)) {
    range.push_back(n);
    if (n == EndNode)
      break;
  }
  // The range keeps the selection's rules: a disabled node, or one of
  // another level or parent under the constraints, stays out.
  if (AddWithConstraints(range, false))
    Change(range.size() == 1 ? range.front() : nullptr);
  if (anchor && anchor->Has(nfSelected))
    FSelectionAnchor = anchor;
}

void TBaseLazyTree::HandleClickSelection(PLazyNode LastFocused, PLazyNode NewNode, unsigned Shift, bool DragPending)
{
  (void)LastFocused;
  bool shift = (Shift & 0x01) != 0, ctrl = (Shift & 0x04) != 0;
  if (!NewNode)
    return;
  if (ctrl && shift) {
    if (!FSelectionAnchor)
      FSelectionAnchor = NewNode;
    SelectNodes(FSelectionAnchor, NewNode, true);
    if (HasWindow())
      Invalidate();
  } else if (ctrl) {
    if (!HasSelectionOption(toSiblingSelectConstraint))
      FSelectionAnchor = NewNode;
    if (DragPending) {
      ChangeStates({tsToggleFocusedSelection}, {});
    } else if (NewNode->Has(nfSelected)) {
      RemoveFromSelection(NewNode);
      Change(NewNode);
      RepaintNode(NewNode);
    } else {
      AddToSelection(NewNode);
      Change(NewNode);
      RepaintNode(NewNode);
    }
  } else if (shift) {
    if (!FSelectionAnchor)
      FSelectionAnchor = FirstTopLevelNode();
    if (FSelectionAnchor)
      SelectNodes(FSelectionAnchor, NewNode, false);
    if (HasWindow())
      Invalidate();
  } else {
    if (!NewNode->Has(nfSelected)) {
      AddToSelection(NewNode);
      Change(NewNode);
      RepaintNode(NewNode);
    }
    FSelectionAnchor = NewNode;
  }
}

bool TBaseLazyTree::HandleBandSelection()
{
  if (FRoot->SubtreeCount <= 1 || !FStates.Contains(tsDrawSelecting))
    return false;
  auto normal = [](TRect r) {
    if (r.Left > r.Right)
      std::swap(r.Left, r.Right);
    if (r.Top > r.Bottom)
      std::swap(r.Top, r.Bottom);
    return r;
  };
  TRect oldRect = normal(FLastSelRect), newRect = normal(FNewSelRect);
  // The band meets the nodes in the main column: its edges bound the test and
  // its reading order and alignment place the text (the tree's without columns).
  TBandColumn band;
  band.Column = NoColumn;
  band.Left = 0;
  band.Right = HasWindow() ? ClientWidth() : Width();
  band.RightToLeft = UseRightToLeftReading();
  band.Alignment = FAlignment;
  TColumnIndex main = MainColumn();
  if (UseColumns() && FHeader->Columns().IsValidColumn(main)) {
    const TLazyTreeColumn* column = FHeader->Columns().Item(main);
    band.Column = main;
    band.Left = column->Left();
    band.Right = column->Left() + column->Width();
    band.RightToLeft = column->UseRightToLeftReading();
    band.Alignment = column->Alignment();
  }
  bool changed = BandSelect(band, oldRect, newRect);
  if (changed) {
    CompactOwnSelection();
    Change(nullptr);
  }
  return changed;
}

// The reading end of a node's text span in the main column: under
// toAutoSpanColumns the text runs on over the empty cells that follow in
// reading order (columns of the same reading order only).
int TBaseLazyTree::BandSpanEnd(PLazyNode Node, const TBandColumn& Band)
{
  int edge = Band.RightToLeft ? Band.Left : Band.Right;
  if (Band.Column == NoColumn || !HasAutoOption(toAutoSpanColumns))
    return edge;
  const TLazyTreeColumns& columns = FHeader->Columns();
  for (TColumnIndex c = Band.RightToLeft ? columns.PreviousVisibleColumn(Band.Column)
                                         : columns.NextVisibleColumn(Band.Column);
       columns.IsValidColumn(c);
       c = Band.RightToLeft ? columns.PreviousVisibleColumn(c) : columns.NextVisibleColumn(c)) {
    const TLazyTreeColumn* column = columns.Item(c);
    if (column->UseRightToLeftReading() != Band.RightToLeft || !DoGetCellIsEmpty(Node, c))
      break;
    edge = Band.RightToLeft ? column->Left() : column->Left() + column->Width();
  }
  return edge;
}

// One walk for both reading directions: positions are measured from the
// column's reading start (its left edge, or its right edge right to left).
bool TBaseLazyTree::BandSelect(const TBandColumn& Band, TRect OldRect, TRect NewRect)
{
  if (OldRect.IsEmpty() && NewRect.IsEmpty())
    return false;
  int top = std::min(OldRect.Top, NewRect.Top);
  int bottom = std::max(OldRect.Bottom, NewRect.Bottom);
  int nodeTop = 0;
  PLazyNode node = NodeAtOffset(top, false, &nodeTop);
  if (!node)
    return false;
  const bool rtl = Band.RightToLeft;
  TAlignment alignment = Band.Alignment;
  if (rtl)
    ChangeBiDiModeAlignment(alignment);
  // The side where the text starts reading, after mirroring.
  const TAlignment readingStart = rtl ? taRightJustify : taLeftJustify;
  bool changed = false;
  std::vector<PLazyNode> collect;
  while (node && nodeTop < bottom) {
    int height = int(NodeHeightOf(node));
    unsigned level = NodeLevel(node) + (HasPaintOption(toShowRoot) ? 1 : 0);
    int offset = FMargin + int(level * FIndent) + ImagesWidth(node, true, Band.Column);
    TRect row(Band.Left, nodeTop, Band.Right, nodeTop + height);
    TRect extent = row;
    if (!HasSelectionOption(toSimpleDrawSelection)) {
      int width = DoGetNodeWidth(node, Band.Column, Canvas());
      int start = rtl ? Band.Right - offset : Band.Left + offset;
      int spanEnd = BandSpanEnd(node, Band);
      // Both rectangles begin before the text: only its own extent counts.
      bool beforeText = rtl ? (start < OldRect.Right && start < NewRect.Right)
                            : (start > OldRect.Left && start > NewRect.Left);
      int spanLeft = rtl ? spanEnd : start, spanRight = rtl ? start : spanEnd;
      if (beforeText && alignment == readingStart) {
        extent.Left = rtl ? start - width : start;
        extent.Right = rtl ? start : start + width;
      } else if (width >= spanRight - spanLeft) {
        extent.Left = spanLeft;
        extent.Right = spanRight;
      } else if (alignment == taLeftJustify) {
        extent.Left = spanLeft;
        extent.Right = spanLeft + width;
      } else if (alignment == taRightJustify) {
        extent.Left = spanRight - width;
        extent.Right = spanRight;
      } else {
        extent.Left = spanLeft + (spanRight - spanLeft - width) / 2;
        extent.Right = extent.Left + width;
      }
    }
    auto inside = [&](const TRect& r) {
      TRect hit;
      return !r.IsEmpty() && IntersectRect(&hit, &extent, &r);
    };
    bool inOld = inside(OldRect), inNew = inside(NewRect);
    if (inOld != inNew) {
      if (FBandToggle) {
        if (node->Has(nfSelected))
          RemoveFromSelection(node);
        else
          collect.push_back(node);
      } else if (inNew) {
        collect.push_back(node);
      } else {
        RemoveFromSelection(node);
      }
      changed = true;
    }
    nodeTop += height;
    node = NextVisibleNode(node);
  }
  AddToSelection(collect);
  return changed;
}

void TBaseLazyTree::MakeSelectionConsistent(PLazyNode Node)
{
  bool multi = HasSelectionOption(toMultiSelect);
  PLazyNode stop = Node;
  for (PLazyNode n = Node; n;) {
    if (n->Has(nfSelected)) {
      if (multi) {
        if (FindInSelection(n) < 0) {
          n->StateBits &= ~nfSelected;
          AddToSelection(n);
        }
      } else if (FindInSelection(n) < 0) {
        n->StateBits &= ~nfSelected;
      }
    }
    // Pre-order walk inside Node's subtree.
    if (n->FirstChildNode) {
      n = n->FirstChildNode;
      continue;
    }
    while (n != stop && !n->FollowingSibling)
      n = n->ParentNode;
    n = n == stop ? nullptr : n->FollowingSibling;
  }
}
