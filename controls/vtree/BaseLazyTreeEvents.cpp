// One dispatcher per event: it fires the handler when one is assigned and
// otherwise answers the event's default.
#include "controls/vtree/BaseLazyTree.h"
#include "controls/vtree/LazyTreeHeader.h"
#include "platform/classes/graphics/Font.h"

// Event dispatchers for the tree: most Do methods forward to their handler when one is assigned
// and otherwise give a fixed default. The query dispatchers start from a local answer and let the
// handler overwrite it through a reference. Those defaults are allowed true, handled or custom
// false, image index -1, compare result 0 and cell empty true. With no handler assigned, actions
// are permitted and no custom work is assumed. Tree events pass the tree as sender and header
// events pass the header object. A few dispatchers apply tree options before the handler, such as
// read-only for checking and editing.
void TBaseLazyTree::DoInitNode(PLazyNode Parent, PLazyNode Node, TLazyNodeInitStates& InitStates)
{
  if (OnInitNode)
    OnInitNode(this, Parent, Node, InitStates);
}

void TBaseLazyTree::DoInitChildren(PLazyNode Node, Cardinal& ChildCount)
{
  if (OnInitChildren)
    OnInitChildren(this, Node, ChildCount);
}

void TBaseLazyTree::DoFreeNode(PLazyNode Node)
{
  if (OnFreeNode)
    OnFreeNode(this, Node);
}

void TBaseLazyTree::DoChange(PLazyNode Node)
{
  if (OnChange)
    OnChange(this, Node);
}

void TBaseLazyTree::DoStructureChange(PLazyNode Node, TChangeReason Reason)
{
  if (OnStructureChange)
    OnStructureChange(this, Node, Reason);
}

void TBaseLazyTree::DoUpdating(TLTUpdateState State)
{
  if (OnUpdating)
    OnUpdating(this, State);
}

bool TBaseLazyTree::DoCollapsing(PLazyNode Node)
{
  // Defaults to true, so with no handler every collapse is permitted; the handler can veto by
  // clearing it.
  bool allowed = true;
  if (OnCollapsing)
    OnCollapsing(this, Node, allowed);
  return allowed;
}

void TBaseLazyTree::DoCollapsed(PLazyNode Node)
{
  if (OnCollapsed)
    OnCollapsed(this, Node);
}

bool TBaseLazyTree::DoExpanding(PLazyNode Node)
{
  bool allowed = true;
  if (OnExpanding)
    OnExpanding(this, Node, allowed);
  return allowed;
}

void TBaseLazyTree::DoExpanded(PLazyNode Node)
{
  if (OnExpanded)
    OnExpanded(this, Node);
}

bool TBaseLazyTree::DoChecking(PLazyNode Node, TCheckState& NewState)
{
  // Read-only refuses the check change before the handler is asked, so no handler can allow it.
  if (HasMiscOption(toReadOnly))
    return false;
  bool allowed = true;
  if (OnChecking)
    OnChecking(this, Node, NewState, allowed);
  return allowed;
}

void TBaseLazyTree::DoChecked(PLazyNode Node)
{
  if (OnChecked)
    OnChecked(this, Node);
}

void TBaseLazyTree::DoCheckClick(PLazyNode Node, TCheckState NewCheckState)
{
  // A node in the middle of its own check change is left alone and not reported.
  if (!Node || Node == FRoot || Node->Has(nfChecking))
    return;
  // The new state is applied before DoChecked reports it, so the handler already sees the changed
  // node. The root is never checked.
  SetNodeCheckState(Node, NewCheckState);
  DoChecked(Node);
}

int TBaseLazyTree::DoCompare(PLazyNode Node1, PLazyNode Node2, TColumnIndex Column)
{
  // Zero, meaning equal, when no handler is assigned, so an unhandled sort keeps nodes as they
  // compare.
  int result = 0;
  if (OnCompareNodes)
    OnCompareNodes(this, Node1, Node2, Column, result);
  return result;
}

bool TBaseLazyTree::DoNodeMoving(PLazyNode Node, PLazyNode Target)
{
  bool allowed = true;
  if (OnNodeMoving)
    OnNodeMoving(this, Node, Target, allowed);
  return allowed;
}

void TBaseLazyTree::DoNodeMoved(PLazyNode Node)
{
  if (OnNodeMoved)
    OnNodeMoved(this, Node);
}

bool TBaseLazyTree::DoNodeCopying(PLazyNode Node, PLazyNode Target)
{
  bool allowed = true;
  if (OnNodeCopying)
    OnNodeCopying(this, Node, Target, allowed);
  return allowed;
}

void TBaseLazyTree::DoNodeCopied(PLazyNode Node)
{
  if (OnNodeCopied)
    OnNodeCopied(this, Node);
}

void TBaseLazyTree::DoSaveUserData(PLazyNode Node, TStream* Stream)
{
  // The root is passed as nullptr, so the handler sees tree-level data as a null node; loading
  // does the same.
  if (OnSaveNode)
    OnSaveNode(this, Node == FRoot ? nullptr : Node, Stream);
}

void TBaseLazyTree::DoLoadUserData(PLazyNode Node, TStream* Stream)
{
  if (OnLoadNode)
    OnLoadNode(this, Node == FRoot ? nullptr : Node, Stream);
}

bool TBaseLazyTree::DoFocusChanging(PLazyNode OldNode, PLazyNode NewNode, TColumnIndex OldColumn,
                                    TColumnIndex NewColumn)
{
  bool allowed = true;
  if (OnFocusChanging)
    OnFocusChanging(this, OldNode, NewNode, OldColumn, NewColumn, allowed);
  return allowed;
}

void TBaseLazyTree::DoFocusChange(PLazyNode Node, TColumnIndex Column)
{
  if (OnFocusChanged)
    OnFocusChanged(this, Node, Column);
}

void TBaseLazyTree::DoReset(PLazyNode Node)
{
  if (OnResetNode)
    OnResetNode(this, Node);
}

int TBaseLazyTree::DoGetImageIndex(PLazyNode Node, TLTImageKind Kind, TColumnIndex Column, bool& Ghosted)
{
  // -1 stands for no image. HitPositionLeftToRight and HitPositionRightToLeft skip an icon slot
  // when they get it.
  int index = -1;
  Ghosted = false;
  // Counted on every call, whether or not a handler is assigned.
  ++FPaintEventCount;
  if (OnGetImageIndex)
    OnGetImageIndex(this, Node, Kind, Column, Ghosted, index);
  return index;
}

int TBaseLazyTree::DoGetNodeDataSize()
{
  // Zero when no handler answers.
  int size = 0;
  if (OnGetNodeDataSize)
    OnGetNodeDataSize(this, size);
  return size;
}

void TBaseLazyTree::DoMeasureItem(TCanvas* TargetCanvas, PLazyNode Node, int& NodeHeight)
{
  if (OnMeasureItem)
    OnMeasureItem(this, TargetCanvas, Node, NodeHeight);
}

bool TBaseLazyTree::DoGetCellIsEmpty(PLazyNode Node, TColumnIndex Column)
{
  // True by default. With toAutoSpanColumns, a neighbour cell with no handler therefore counts as
  // empty and lends its width in hit tests and hints.
  bool empty = true;
  if (OnGetCellIsEmpty)
    OnGetCellIsEmpty(this, Node, Column, empty);
  return empty;
}

TPopupMenu* TBaseLazyTree::DoGetPopupMenu(PLazyNode Node, TColumnIndex Column, TPoint Position)
{
  TPopupMenu* menu = nullptr;
  // With no handler there is no menu, and the node walk below is skipped.
  if (!OnGetPopupMenu)
    return nullptr;
  if (!Node) {
    bool askParent = false;
    // With no node the handler is asked once, with NoColumn. Its askParent answer is ignored.
    OnGetPopupMenu(this, nullptr, NoColumn, Position, askParent, menu);
    return menu;
  }
  // The handler is asked for the node, then up its ancestors, until it gives
  // a menu or stops the climb.
  bool askParent = true;
  // The climb stops before the root. With the node at level 2 and a handler that sets no menu and
  // leaves askParent true, the handler is asked twice: once for the node and once for its parent.
  for (PLazyNode n = Node; n && n != FRoot && !menu && askParent; n = n->ParentNode)
    OnGetPopupMenu(this, n, Column, Position, askParent, menu);
  return menu;
}

void TBaseLazyTree::DoBeforePaint(TCanvas* Canvas)
{
  if (OnBeforePaint)
    OnBeforePaint(this, Canvas);
}

void TBaseLazyTree::DoAfterPaint(TCanvas* Canvas)
{
  if (OnAfterPaint)
    OnAfterPaint(this, Canvas);
}

bool TBaseLazyTree::DoBeforeItemPaint(TCanvas* Canvas, PLazyNode Node, const TRect& ItemRect)
{
  // False unless the handler claims the item's painting. The call is counted like an image query.
  bool custom = false;
  ++FPaintEventCount;
  if (OnBeforeItemPaint)
    OnBeforeItemPaint(this, Canvas, Node, ItemRect, custom);
  return custom;
}

void TBaseLazyTree::DoAfterItemPaint(TCanvas* Canvas, PLazyNode Node, const TRect& ItemRect)
{
  if (OnAfterItemPaint)
    OnAfterItemPaint(this, Canvas, Node, ItemRect);
}

void TBaseLazyTree::DoBeforeItemErase(TCanvas* Canvas, PLazyNode Node, const TRect& ItemRect, TColor& Color,
                                      TItemEraseAction& EraseAction)
{
  if (OnBeforeItemErase)
    OnBeforeItemErase(this, Canvas, Node, ItemRect, Color, EraseAction);
}

void TBaseLazyTree::DoAfterItemErase(TCanvas* Canvas, PLazyNode Node, const TRect& ItemRect)
{
  if (OnAfterItemErase)
    OnAfterItemErase(this, Canvas, Node, ItemRect);
}

void TBaseLazyTree::DoBeforeCellPaint(TCanvas* Canvas, PLazyNode Node, TColumnIndex Column, const TRect& CellRect)
{
  if (OnBeforeCellPaint)
    OnBeforeCellPaint(this, Canvas, Node, Column, CellRect);
}

void TBaseLazyTree::DoAfterCellPaint(TCanvas* Canvas, PLazyNode Node, TColumnIndex Column, const TRect& CellRect)
{
  if (OnAfterCellPaint)
    OnAfterCellPaint(this, Canvas, Node, Column, CellRect);
}

bool TBaseLazyTree::DoPaintBackground(TCanvas* Canvas, const TRect& R)
{
  bool handled = false;
  // False unless the handler reports that it painted the background.
  if (OnPaintBackground)
    OnPaintBackground(this, Canvas, R, handled);
  return handled;
}

void TBaseLazyTree::DoGetLineStyle(const void*& Bits)
{
  if (OnGetLineStyle)
    OnGetLineStyle(this, Bits);
}

void TBaseLazyTree::DoScroll(int DeltaX, int DeltaY)
{
  if (OnScroll)
    OnScroll(this, DeltaX, DeltaY);
}

int TBaseLazyTree::DoGetNodeWidth(PLazyNode, TColumnIndex, TCanvas*)
{
  // The base answers zero for every node. The hit test then treats the label as having no width.
  return 0;
}

void TBaseLazyTree::DoPaintNode(TLtPaintInfo&) {}

void TBaseLazyTree::DoColumnClick(TColumnIndex Column, TShiftState Shift)
{
  if (OnColumnClick)
    OnColumnClick(this, Column, Shift);
}

void TBaseLazyTree::DoColumnDblClick(TColumnIndex Column, TShiftState Shift)
{
  if (OnColumnDblClick)
    OnColumnDblClick(this, Column, Shift);
}

void TBaseLazyTree::DoHeaderClick(TColumnIndex Column, TMouseButton Button, TShiftState Shift, int X, int Y)
{
  // Header events send the header object, not the tree, as the sender.
  if (OnHeaderClick)
    OnHeaderClick(FHeader.get(), Column, Button, Shift, X, Y);
}

void TBaseLazyTree::DoHeaderDblClick(TColumnIndex Column, TMouseButton Button, TShiftState Shift, int X, int Y)
{
  if (OnHeaderDblClick)
    OnHeaderDblClick(FHeader.get(), Column, Button, Shift, X, Y);
}

void TBaseLazyTree::DoHeaderMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
  if (OnHeaderMouseDown)
    OnHeaderMouseDown(FHeader.get(), Button, Shift, X, Y);
}

void TBaseLazyTree::DoHeaderMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
  if (OnHeaderMouseUp)
    OnHeaderMouseUp(FHeader.get(), Button, Shift, X, Y);
}

void TBaseLazyTree::DoHeaderMouseMove(TShiftState Shift, int X, int Y)
{
  if (OnHeaderMouseMove)
    OnHeaderMouseMove(FHeader.get(), Shift, X, Y);
}

bool TBaseLazyTree::DoHeaderDragging(TColumnIndex Column)
{
  bool allowed = true;
  if (OnHeaderDragging)
    OnHeaderDragging(FHeader.get(), Column, allowed);
  return allowed;
}

void TBaseLazyTree::DoHeaderDragged(TColumnIndex Column, int OldPosition)
{
  if (OnHeaderDragged)
    OnHeaderDragged(FHeader.get(), Column, OldPosition);
}

void TBaseLazyTree::DoHeaderDraggedOut(TColumnIndex Column, TPoint DropPosition)
{
  if (OnHeaderDraggedOut)
    OnHeaderDraggedOut(FHeader.get(), Column, DropPosition);
}

void TBaseLazyTree::DoGetHeaderCursor(HCURSOR& Cursor)
{
  if (OnGetHeaderCursor)
    OnGetHeaderCursor(FHeader.get(), Cursor);
}

void TBaseLazyTree::DoColumnResize(TColumnIndex Column)
{
  if (OnColumnResize)
    OnColumnResize(FHeader.get(), Column);
}

bool TBaseLazyTree::DoCanEdit(PLazyNode Node, TColumnIndex Column)
{
  // Editing starts allowed only for an enabled, editable tree that is not read-only. The handler
  // receives that answer and may turn it either way.
  bool allowed = HasMiscOption(toEditable) && Enabled() && !HasMiscOption(toReadOnly);
  if (OnEditing)
    OnEditing(this, Node, Column, allowed);
  return allowed;
}

bool TBaseLazyTree::HeaderOwnerDraws() const
{
  // Owner drawing of the header applies only at run time, never in the designer.
  return FHeader->Options().Contains(hoOwnerDraw) && !ComponentState().Contains(csDesigning);
}

bool TBaseLazyTree::HeaderAdvancedOwnerDraws() const
{
  // Advanced drawing needs owner drawing plus both the query and the draw handler.
  return HeaderOwnerDraws() && OnHeaderDrawQueryElements && OnAdvancedHeaderDraw;
}

void TBaseLazyTree::DoHeaderDraw(TCanvas* Canvas, TLazyTreeColumn* Column, const TRect& R, bool Hover, bool Pressed,
                                 TLTDropMarkMode DropMark)
{
  if (OnHeaderDraw)
    OnHeaderDraw(FHeader.get(), Canvas, Column, R, Hover, Pressed, DropMark);
}

void TBaseLazyTree::DoHeaderDrawQueryElements(THeaderPaintInfo& PaintInfo, THeaderPaintElements& Elements)
{
  if (OnHeaderDrawQueryElements)
    OnHeaderDrawQueryElements(FHeader.get(), PaintInfo, Elements);
}

void TBaseLazyTree::DoAdvancedHeaderDraw(THeaderPaintInfo& PaintInfo, THeaderPaintElements Elements)
{
  if (OnAdvancedHeaderDraw)
    OnAdvancedHeaderDraw(FHeader.get(), PaintInfo, Elements);
}

void TBaseLazyTree::DoHotChange(PLazyNode OldNode, PLazyNode NewNode)
{
  if (OnHotChange)
    OnHotChange(this, OldNode, NewNode);
}

void TBaseLazyTree::DoGetCursor(TCursor& Cursor)
{
  if (OnGetCursor)
    OnGetCursor(this, Cursor);
}

bool TBaseLazyTree::DoKeyAction(WORD& CharCode, TShiftState& Shift)
{
  // The handler may also change the key code and shift state in place. HandleKeyDown stops when
  // the result is false or the code has become zero.
  bool doDefault = true;
  if (OnKeyAction)
    OnKeyAction(this, CharCode, Shift, doDefault);
  return doDefault;
}

void TBaseLazyTree::GetTextInfo(PLazyNode, TColumnIndex, TFont* Font, TRect& R, WideString& Text)
{
  // The base reports an empty rectangle and text. It copies the tree's font only when a font
  // object is given.
  R = TRect();
  Text.clear();
  if (Font)
    Font->Assign(this->Font());
}
