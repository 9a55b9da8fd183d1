// The tree as the source and as the target of drag and drop, OLE and the
// class library's own: the drag of the selection, the drop node and mode
// under the pointer, the suggested effect, auto-expand and auto-scroll while
// dragging, and the drop.
#include "controls/vtree/BaseLazyTree.h"
#include "controls/vtree/LazyTreeColumns.h"
#include "controls/vtree/LazyTreeDataObject.h"
#include "controls/vtree/LazyTreeDragImage.h"
#include "controls/vtree/LazyTreeDragManager.h"
#include "controls/vtree/LazyTreeHeader.h"
#include "controls/vtree/LazyTreeUtils.h"
#include "platform/base/ScopeGuard.h"
#include "platform/classes/controls/DragObject.h"
#include "platform/win/gdi/gdi.h"
#include "platform/win/win.h"

namespace {

// A drag's key state: the buttons, Shift and Ctrl as the mouse messages
// carry them, and Alt.
TShiftState ShiftOfKeys(DWORD Keys)
{
  TShiftState shift = KeysToShiftState(WORD(Keys));
  // The conversion is given only the low word of the key state, and Alt is added from MK_ALT
  // separately, so a drag with Alt held still reports ssAlt.
  if (Keys & MK_ALT)
    shift += ssAlt;
  return shift;
}

// The key state now, as a drag message would carry it (the class library's
// drag messages carry none).
DWORD KeyStateNow()
{
  DWORD keys = 0;
  // GetKeyState returns a negative value while a key or button is down, because the high bit marks
  // the pressed state.
  auto down = [](int Key) { return GetKeyState(Key) < 0; };
  if (down(VK_LBUTTON))
    keys |= MK_LBUTTON;
  if (down(VK_RBUTTON))
    keys |= MK_RBUTTON;
  if (down(VK_MBUTTON))
    keys |= MK_MBUTTON;
  if (down(VK_SHIFT))
    keys |= MK_SHIFT;
  if (down(VK_CONTROL))
    keys |= MK_CONTROL;
  if (down(VK_MENU))
    keys |= MK_ALT;
  return keys;
}

}  // namespace

// This returns null unless the OnCreateDragManager handler supplies a manager, and DragManager
// then falls back to a manager of the tree's own.
ILTDragManager* TBaseLazyTree::DoCreateDragManager()
{
  ILTDragManager* manager = nullptr;
  if (OnCreateDragManager)
    OnCreateDragManager(this, manager);
  return manager;
}

ILTDragManager* TBaseLazyTree::DragManager()
{
  // The manager is created on first use and kept afterwards. A handler's manager is used as it is,
  // while one the tree makes is also remembered in FOwnDragManager, so that DragManagerGone can
  // tell the two apart.
  if (!FDragManager) {
    ILTDragManager* manager = DoCreateDragManager();
    if (manager) {
      FDragManager = manager;
    } else {
      FOwnDragManager = new TLTDragManager(this);
      FDragManager = FOwnDragManager;
    }
  }
  return FDragManager.Get();
}

void TBaseLazyTree::DragManagerGone(TLTDragManager* Manager)
{
  // Only the tree's own manager is forgotten here. A handler-supplied manager is never held in
  // FOwnDragManager, and FDragManager is left as it is.
  if (Manager == FOwnDragManager)
    FOwnDragManager = nullptr;
}

void TBaseLazyTree::DestroyWnd()
{
  // The drop target registration belongs to the window handle, so it is revoked before the handle
  // goes.
  RegisterAsDropTarget(false);
  TCustomControl::DestroyWnd();
}

void TBaseLazyTree::RegisterAsDropTarget(bool Register)
{
  // A call that asks for the state already in place does nothing, and so does any call without a
  // window.
  if (Register == FDropTargetRegistered || !HasWindow())
    return;
  if (Register) {
    auto target = Supports<IDropTarget>(DragManager());
    // The flag becomes true only when the manager supports IDropTarget and registration returns
    // S_OK. After a failure it stays false, so a later call tries again.
    FDropTargetRegistered = target && RegisterDragDrop(Handle(), target.Get()) == S_OK;
  } else {
    RevokeDragDrop(Handle());
    FDropTargetRegistered = false;
  }
}

void TBaseLazyTree::BeginDrag(bool Immediate, int Threshold)
{
  // A class library drag only marks itself pending and leaves the rest to the base control. The
  // OLE path below is ignored while an OLE drag is already running or pending.
  if (FDragType == dtLib) {
    ChangeStates({tsLibDragPending}, {});
    TCustomControl::BeginDrag(Immediate, Threshold);
    return;
  }
  if (FStates.Contains(tsOLEDragging) || FStates.Contains(tsOLEDragPending))
    return;
  // A negative threshold means the system's; the mouse handling measures it.
  FDragThreshold = Threshold < 0 ? DragThreshold() : Threshold;
  // An immediate drag starts from the panning anchor point. Otherwise only the pending state is
  // set, and the mouse handling starts the drag once the threshold is passed.
  if (Immediate)
    StartOLEDrag(FPanningAnchor);
  else
    ChangeStates({tsOLEDragPending}, {});
}

// The result keeps the sorted order of FDragSelection but leaves out any node that
// ForgetDraggedNode removed from the set during the drag.
std::vector<PLazyNode> TBaseLazyTree::DragSelection() const
{
  std::vector<PLazyNode> nodes;
  for (PLazyNode n : FDragSelection)
    if (FDraggedNodes.count(n))
      nodes.push_back(n);
  return nodes;
}

void TBaseLazyTree::ForgetDraggedNode(PLazyNode Node)
{
  // Outside a drag the set is empty, and the lookup is skipped.
  if (!FDraggedNodes.empty())
    FDraggedNodes.erase(Node);
}

void TBaseLazyTree::StartOLEDrag(TPoint ClientPoint)
{
  CancelEditNode();
  // The hot node is cleared and the edit cancelled so that neither is still shown while
  // DoDragDrop's loop holds the mouse.
  if (FHotNode) {
    RepaintNode(FHotNode);
    FHotNode = nullptr;
  }
  // The focused node is added to the selection so that it is part of the drag even when nothing
  // else is selected.
  if (FFocusedNode && !FFocusedNode->Has(nfSelected)) {
    AddToSelection(FFocusedNode);
    RepaintNode(FFocusedNode);
  }
  // Pending repaints are flushed so that the new selection is on screen before the drag begins.
  if (HasWindow())
    UpdateWindow(Handle());
  // The selection is kept twice: as a vector in sorted order and as a set for lookups while the
  // drag runs.
  FDragSelection = SortedSelection(true);
  FDraggedNodes = std::unordered_set<PLazyNode>(FDragSelection.begin(), FDragSelection.end());
  ChangeStates({tsOLEDragging}, {tsClearPending, tsOLEDragPending});
  // The drag state and both node lists are cleared on every exit from this method, including an
  // exception.
  auto done = ScopeExit([&] {
    ChangeStates({}, {tsOLEDragging});
    FDragSelection.clear();
    FDraggedNodes.clear();
  });
  // The start event is raised for its handler only. An OLE drag has no use for a drag object, so
  // any object the event creates is deleted at once.
  TDragObject* dragObject = nullptr;
  DoStartDrag(dragObject);
  delete dragObject;

  InterfacePtr<ILTDragManager> manager(DragManager());
  // Adopt takes over the reference that GetDataObject returned, so it is released when data goes
  // out of scope.
  auto data = InterfacePtr<IDataObject>::Adopt(manager->GetDataObject());
  if (FDragImageKind != diNoImage && HasWindow())
    PrepareDragImage(ClientPoint, data.Get());
  FDropMode = dmOnNode;
  DWORD allowed = 0;
  if (FDragOperations.Contains(doCopy))
    allowed |= DROPEFFECT_COPY;
  if (FDragOperations.Contains(doMove))
    allowed |= DROPEFFECT_MOVE;
  if (FDragOperations.Contains(doLink))
    allowed |= DROPEFFECT_LINK;
  // When no operation is configured, all three are allowed; for example, an empty FDragOperations
  // offers copy, move and link.
  if (!allowed)
    allowed = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
  DWORD effect = DROPEFFECT_NONE;
  auto source = Supports<IDropSource>(manager.Get());
  ::DoDragDrop(data.Get(), source.Get(), allowed, &effect);
  manager->ForceDragLeave();
  TPoint cursor;
  GetCursorPos(&cursor);
  // The end event gets the cursor position at the end of the drag, in client coordinates.
  cursor = ScreenToClient(cursor);
  DoEndDrag(nullptr, cursor.x, cursor.y);
  FDragImage->EndDrag();
  // Nodes that a drop in this process moved have left the drag selection
  // already: only what the target copied is deleted here.
  if (effect == DROPEFFECT_MOVE && HasAutoOption(toAutoDeleteMovedNodes)) {
    std::vector<PLazyNode> moved = DragSelection();
    // The removals are batched in one update, and EndUpdate runs even if a removal throws.
    BeginUpdate();
    auto end = ScopeExit([&] { EndUpdate(); });
    // The set is checked again at each step, so a node that leaves it while the loop runs is not
    // removed.
    for (PLazyNode n : moved)
      if (FDraggedNodes.count(n))
        RemoveNode(n, true);
  }
}

DWORD TBaseLazyTree::SuggestDropEffect(TObject* Source, TShiftState Shift, TPoint, DWORD AllowedEffects)
{
  // A drag within the same tree prefers move and any other source prefers copy. If the preferred
  // effect is not allowed, standard becomes the whole allowed mask; for example, with COPY|LINK
  // from this tree it is COPY|LINK.
  DWORD preferred = Source == this ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
  DWORD standard = (AllowedEffects & preferred) ? preferred : AllowedEffects;
  auto pick = [&](DWORD Effect) { return (AllowedEffects & Effect) ? Effect : standard; };
  bool ctrl = Shift.Contains(ssCtrl), shift = Shift.Contains(ssShift), alt = Shift.Contains(ssAlt);
  // Ctrl+Shift asks for link, Ctrl alone for copy, Shift alone for move, and Alt alone for link.
  // An effect that is not allowed falls back to standard, and so does any other combination, such
  // as Ctrl+Alt.
  if (ctrl && shift && !alt)
    return pick(DROPEFFECT_LINK);
  if (ctrl && !shift && !alt)
    return pick(DROPEFFECT_COPY);
  if (shift && !ctrl && !alt)
    return pick(DROPEFFECT_MOVE);
  if (alt && !ctrl && !shift)
    return pick(DROPEFFECT_LINK);
  return standard;
}

bool TBaseLazyTree::DoDragOver(TObject* Source, TShiftState Shift, TDragState State, TPoint Pt, TDropMode Mode,
                               DWORD& Effect)
{
  // With no handler the drop is refused, because accept starts false. The handler may also change
  // Effect.
  bool accept = false;
  if (OnDragOver)
    OnDragOver(this, Source, Shift, State, Pt, Mode, Effect, accept);
  return accept;
}

void TBaseLazyTree::DoDragDropEvent(TObject* Source, IDataObject* DataObject, const TFormatArray& Formats,
                                    TShiftState Shift, TPoint Pt, DWORD& Effect, TDropMode Mode)
{
  if (OnDragDrop)
    OnDragDrop(this, Source, DataObject, Formats, Shift, Pt, Effect, Mode);
}

// In strict mode a hit on the label or an icon counts as on the node, and so does every position
// when no drop mark is painted. Otherwise the drop goes above or below by the halves of the main
// column's rectangle; with top 40 and bottom 58 the middle is 49, so y 45 is above and y 49 is
// below.
TDropMode TBaseLazyTree::DropModeAt(PLazyNode Node, const TLTHitInfo& Hit, TPoint ClientPt, bool Strict)
{
  if (!Node)
    return dmNowhere;
  bool onLabel = Hit.HitPositions.Contains(hpOnLabel);
  bool onImage = Hit.HitPositions.Contains(hpOnNormalIcon) || Hit.HitPositions.Contains(hpOnStateIcon);
  if (Strict ? (onLabel || onImage || !HasPaintOption(toShowDropmark)) : onLabel)
    return dmOnNode;
  TRect r = NodeDisplayRect(Node, MainColumn(), false);
  return ClientPt.y < (r.Top + r.Bottom) / 2 ? dmAbove : dmBelow;
}

// The node under the pointer for a drop: in report mode only the main
// column's label and images count.
static PLazyNode DropNodeOf(TBaseLazyTree& Tree, const TLTHitInfo& Hit)
{
  // Outside report mode any hit node is a drop node.
  if (!Hit.HitNode || !Tree.HasMiscOption(toReportMode))
    return Hit.HitNode;
  bool main = Hit.HitColumn == Tree.MainColumn();
  bool onItem = Hit.HitPositions.Contains(hpOnLabel) || Hit.HitPositions.Contains(hpOnNormalIcon) ||
                Hit.HitPositions.Contains(hpOnStateIcon);
  return main && onItem ? Hit.HitNode : nullptr;
}

HRESULT TBaseLazyTree::OLEDragEnter(DWORD KeyState, TPoint ScreenPt, DWORD& Effect)
{
  // Every exception is turned into E_UNEXPECTED, so none escapes into the OLE caller.
  try {
    FAutoScrollStart = 0;
    TPoint p = ScreenToClient(ScreenPt);
    TBaseLazyTree* source = DragManager()->GetDragSource();
    TShiftState shift = ShiftOfKeys(KeyState);
    Effect = SuggestDropEffect(source, shift, p, Effect);
    // When the handler refuses, the effect becomes none and no drop node is set.
    if (!DoDragOver(source, shift, dsDragEnter, p, FDropMode, Effect)) {
      Effect = DROPEFFECT_NONE;
    } else {
      TLTHitInfo hit;
      HitTestAt(p.x, p.y, true, hit);
      FDropTargetNode = DropNodeOf(*this, hit);
      FDropMode = DropModeAt(FDropTargetNode, hit, p, false);
      // Entering right onto a node counts as reaching it: its expand delay
      // starts and it shows as the drop target (drag-over repaints only a
      // change of node or mode), before the drag image covers it.
      StartAutoExpand(FDropTargetNode);
      RepaintDropArea(FDropTargetNode);
      if (HasWindow())
        UpdateWindow(Handle());
    }
    // The tree shows its own drag picture only when the source is a tree and no drop target helper
    // draws the image.
    if (!DragManager()->GetDropTargetHelperSupported() && source)
      source->DragImage()->ShowDragImage();
    return S_OK;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

void TBaseLazyTree::RepaintDropArea(PLazyNode Node)
{
  // Nothing is painted for a null node or when the tree has no window.
  if (Node && HasWindow())
    RepaintNode(Node);
}

void TBaseLazyTree::ClearDropNode()
{
  PLazyNode old = FDropTargetNode;
  // The node is cleared before its repaint, so the old node paints without the drop mark.
  FDropTargetNode = nullptr;
  RepaintDropArea(old);
}

HRESULT TBaseLazyTree::OLEDragOver(TBaseLazyTree* Source, DWORD KeyState, TDragState State, TPoint ScreenPt,
                                   DWORD& Effect)
{
  try {
    // The source's picture is passed down only when the tree draws it itself; a null image tells
    // DragOverStep there is no picture of its own to handle.
    bool ownImage = !DragManager()->GetDropTargetHelperSupported() && Source;
    return DragOverStep(Source, ownImage ? Source->DragImage() : nullptr, KeyState, State, ScreenPt, Effect);
  } catch (...) {
    return E_UNEXPECTED;
  }
}

void TBaseLazyTree::PrepareDragImage(TPoint HotSpot, IDataObject* DataObject)
{
  // The picture is the area around the pointer: the selected rows in it, the
  // rest in the tree colour, which the drag image keys out.
  TPoint spot(HotSpot.x - FOffsetX, HotSpot.y - FOffsetY);
  // With offsets 0, a 200 by 100 picture and a hot spot at (30, 20), area is (-70, -30, 130, 70).
  // Painted becomes (0, 0, 130, 70) and target becomes (70, 30), so the part outside the client
  // stays blank and the rows land at 70, 30 in the bitmap.
  TRect area(spot.x - FDragWidth / 2, spot.y - FDragHeight / 2, 0, 0);
  area.Right = area.Left + FDragWidth;
  area.Bottom = area.Top + FDragHeight;
  TRect painted = area;
  TPoint target(0, 0);
  if (painted.Left < 0) {
    target.x = -painted.Left;
    painted.Left = 0;
  }
  if (painted.Top < 0) {
    target.y = -painted.Top;
    painted.Top = 0;
  }
  HBITMAP picture = NewTopDownBitmap(FDragWidth, FDragHeight);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, picture);
  TRect all(0, 0, FDragWidth, FDragHeight);
  // The whole bitmap is first filled with the tree colour, which ColorKey later makes transparent,
  // so only the painted selected rows show.
  HBRUSH fill = CreateSolidBrush(ColorToRGB(Color()));
  FillRect(dc, &all, fill);
  DeleteObject(fill);
  TCanvas canvas;
  // The canvas only borrows the DC, and it is detached again before the DC is deleted.
  canvas.SetHandle(dc);
  PaintTreeArea(&canvas, painted, target,
                ppSelection | ppSelectedOnly | (FDragImageKind == diMainColumnOnly ? ppMainOnly : 0));
  canvas.SetHandle(nullptr);
  SelectObject(dc, old);
  DeleteDC(dc);
  FDragImage->ColorKey = Color();
  // The first point is the screen position of the bitmap's top left, with area turned back into
  // client coordinates.
  FDragImage->PrepareDrag(picture, ClientToScreen(TPoint(area.Left + FOffsetX, area.Top + FOffsetY)),
                          ClientToScreen(HotSpot), DataObject);
  DeleteObject(picture);
}

HRESULT TBaseLazyTree::DragOverStep(TObject* Source, TLTDragImage* Image, DWORD KeyState, TDragState State,
                                    TPoint ScreenPt, DWORD& Effect)
{
  try {
    // Image is null for library drags and whenever a drop target helper draws the image.
    bool ownImage = Image != nullptr;
    TLTDragImage* image = Image;
    TPoint p = ScreenToClient(ScreenPt);
    // The allowed effects are kept because Effect is overwritten with the result.
    DWORD allowed = Effect;
    // Auto-scroll: one increment toward each side the pointer is near.
    bool scrolled = false;
    unsigned sides = AutoScrollSidesAt(p);
    if (sides) {
      int dx = 0, dy = 0;
      // The vertical step is capped at the client height; for example, an increment of 300 in a
      // client area 200 high scrolls 200.
      int vInc = std::min(FScrollBarOptions->VerticalIncrement(), ClientHeight());
      int hInc = FScrollBarOptions->HorizontalIncrement();
      // Near the top the offset grows, which moves the rows down and shows what lies above. Near
      // the bottom it shrinks.
      if (sides & asUp)
        dy = vInc;
      if (sides & asDown)
        dy = -vInc;
      if (sides & asLeft)
        dx = hInc;
      if (sides & asRight)
        dx = -hInc;
      // The picture is hidden while the rows scroll so that it is neither scrolled nor painted
      // over, and it is shown again after the repaint.
      bool visible = image && image->Visible();
      if (visible)
        image->HideDragImage();
      // Under the tree's own drag picture the rows are painted again, not
      // scrolled on the screen: only the scroll bars follow.
      scrolled = DoSetOffsetXY(TPoint(FOffsetX + dx, FOffsetY + dy),
                               ownImage ? unsigned(suoUpdateNCArea) : unsigned(suoAll));
      if (visible && scrolled)
        UpdateWindow(Handle());
      if (visible)
        image->ShowDragImage();
    }
    TLTHitInfo hit;
    HitTestAt(p.x, p.y, true, hit);
    PLazyNode node = DropNodeOf(*this, hit);
    // Drag-over uses the strict mode, in which an icon also counts as on the node, unlike the
    // entry in OLEDragEnter.
    TDropMode mode = DropModeAt(node, hit, p, true);
    bool imageShown = image && image->Visible();
    bool changed = node != FDropTargetNode || mode != FDropMode;
    // A repaint happens when the drop node or the mode changes, or after a scroll under the tree's
    // own picture, whose rows must all be painted again.
    if (changed || (scrolled && ownImage)) {
      if (imageShown)
        image->HideDragImage();
      if (changed) {
        FDropMode = mode;
        // A new drop node restarts the expand delay for that node. The old node loses its mark,
        // and a focused column is set if none was.
        if (node != FDropTargetNode) {
          StopTimer(kExpandTimer);
          PLazyNode old = FDropTargetNode;
          FDropTargetNode = node;
          if (FFocusedColumn == NoColumn)
            FFocusedColumn = MainColumn();
          RepaintDropArea(old);
          StartAutoExpand(node);
        }
        // A change of mode alone also repaints the node, which redraws the drop mark.
        RepaintDropArea(node);
      }
      // The rows moved under the picture: all of them are painted again.
      if (scrolled && ownImage && HasWindow())
        Invalidate();
      if (HasWindow())
        UpdateWindow(Handle());
      if (imageShown)
        image->ShowDragImage();
    } else if (HasWindow()) {
      UpdateWindow(Handle());
    }
    // The picture is moved only when WillMove says it would change position.
    if (image && image->WillMove(ScreenPt))
      image->DragTo(ScreenPt, false);
    TShiftState shift = ShiftOfKeys(KeyState);
    Effect = SuggestDropEffect(Source, shift, p, allowed);
    // The handler is asked at every step. DROPEFFECT_SCROLL is added afterwards, so a scroll is
    // reported even when the drop is refused.
    if (!DoDragOver(Source, shift, State, p, FDropMode, Effect))
      Effect = DROPEFFECT_NONE;
    if (scrolled)
      Effect |= DROPEFFECT_SCROLL;
    return S_OK;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

void TBaseLazyTree::OLEDragLeave()
{
  StopTimer(kExpandTimer);
  TBaseLazyTree* source = FDragManager ? FDragManager->GetDragSource() : nullptr;
  if (source && !FDragManager->GetDropTargetHelperSupported())
    source->DragImage()->HideDragImage();
  ClearDropNode();
  if (HasWindow())
    UpdateWindow(Handle());
  DWORD effect = DROPEFFECT_NONE;
  // The handler learns of the leave with a null source and no keys, and the effect it sets is
  // discarded.
  DoDragOver(nullptr, TShiftState(), dsDragLeave, TPoint(0, 0), FDropMode, effect);
}

HRESULT TBaseLazyTree::OLEDrop(IDataObject* DataObject, DWORD KeyState, TPoint ScreenPt, DWORD& Effect)
{
  // The timers and scroll states are stopped first, and ScopeExit clears the drop node on every
  // exit, including the failures below.
  StopTimer(kExpandTimer);
  StopTimer(kScrollTimer);
  ChangeStates({}, {tsScrolling, tsScrollPending});
  auto clear = ScopeExit([&] { ClearDropNode(); });
  TBaseLazyTree* source = DragManager()->GetDragSource();
  if (source && !FDragManager->GetDropTargetHelperSupported())
    source->DragImage()->HideDragImage();
  // A final drag-over step fixes the drop node, the mode and the effect at the drop point. The
  // scroll bit is then stripped, and an effect of none ends the drop with E_FAIL and no drop
  // event.
  if (FAILED(OLEDragOver(source, KeyState, dsDragMove, ScreenPt, Effect)))
    return E_FAIL;
  Effect &= ~DROPEFFECT_SCROLL;
  if (Effect == DROPEFFECT_NONE)
    return E_FAIL;
  try {
    TFormatArray formats;
    IEnumFORMATETC* raw = nullptr;
    // The handler gets each clipboard format that the data object offers for reading. The list is
    // empty when there is no data object or the enumeration fails.
    if (DataObject && DataObject->EnumFormatEtc(DATADIR_GET, &raw) == S_OK && raw) {
      auto enumerator = InterfacePtr<IEnumFORMATETC>::Adopt(raw);
      FORMATETC f;
      ULONG fetched = 0;
      while (enumerator->Next(1, &f, &fetched) == S_OK && fetched == 1)
        formats.push_back(f.cfFormat);
    }
    TPoint p = ScreenToClient(ScreenPt);
    DoDragDropEvent(source, DataObject, formats, ShiftOfKeys(KeyState), p, Effect, FDropMode);
    return S_OK;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

void TBaseLazyTree::StartAutoExpand(PLazyNode Node)
{
  // The delay starts only for a collapsed node with children when the option is set. SetTimer with
  // the same identifier replaces a running delay.
  if (HasAutoOption(toAutoDropExpand) && Node && Node->Has(nfHasChildren) && !Node->Has(nfExpanded) && HasWindow())
    SetTimer(Handle(), kExpandTimer, FAutoExpandDelay, nullptr);
}

void TBaseLazyTree::AutoExpandTimerElapsed()
{
  // The timer fires once. The node is checked again because the drop target or its state may have
  // changed during the delay.
  StopTimer(kExpandTimer);
  PLazyNode node = FDropTargetNode;
  if (!node || !node->Has(nfHasChildren) || node->Has(nfExpanded))
    return;
  TBaseLazyTree* source = FDragManager ? FDragManager->GetDragSource() : nullptr;
  TLTDragImage* image =
      source && !FDragManager->GetDropTargetHelperSupported() && source->DragImage()->Visible() ? source->DragImage()
                                                                                               : nullptr;
  if (image)
    image->HideDragImage();
  SetExpanded(node, true);
  if (HasWindow())
    UpdateWindow(Handle());
  if (image)
    image->ShowDragImage();
}

void TBaseLazyTree::DoStartDrag(TDragObject*& DragObject)
{
  TCustomControl::DoStartDrag(DragObject);
  // This marks that the owner made its own drag object for a pending class library drag;
  // LibDragMessage then hands that object to the handlers instead of the control.
  if (DragObject && FStates.Contains(tsLibDragPending))
    ChangeStates({tsUserDragObject}, {});
}

void TBaseLazyTree::DoEndDrag(TObject* Target, int X, int Y)
{
  // The token shows whether the tree still exists after the end event, before any further work is
  // done on it.
  TAliveToken alive = AliveToken();
  TCustomControl::DoEndDrag(Target, X, Y);
  if (*alive && FDragType == dtLib && !FStates.Contains(tsOLEDragging))
    FinishLibDrag();
}

// The class library's drag held the mouse: the release of the button that
// started it never reached the tree, which is given it now so that its
// button states and pending click end as after any release.
void TBaseLazyTree::FinishLibDrag()
{
  // The released button follows the button state, right first, then middle, and left otherwise.
  UINT release = FStates.Contains(tsRightButtonDown)    ? WM_RBUTTONUP
                 : FStates.Contains(tsMiddleButtonDown) ? WM_MBUTTONUP
                                                        : WM_LBUTTONUP;
  TPoint cursor;
  GetCursorPos(&cursor);
  cursor = ScreenToClient(cursor);
  TAliveToken alive = AliveToken();
  // Perform delivers the release at once. The states are cleared only if the tree survived the
  // handling of it.
  Perform(release, 0, MAKELPARAM(cursor.x, cursor.y));
  if (*alive)
    ChangeStates({}, {tsUserDragObject, tsLibDragging, tsLibDragPending});
}

void TBaseLazyTree::LibDragMessage(TMessage& Message)
{
  auto* rec = reinterpret_cast<TDragRec*>(Message.LParam);
  auto kind = TDragMessage(Message.WParam);
  // Docking and a drag without a source go to the base control unchanged.
  if (rec->Docking || !rec->Source) {
    TCustomControl::WndProc(Message);
    return;
  }
  // Handlers see the dragged control, unless the owner made its own drag object.
  TObject* source = rec->Source;
  if (!FStates.Contains(tsUserDragObject) && rec->Source->SourceControl())
    source = rec->Source->SourceControl();
  TPoint client = ScreenToClient(rec->Pos);
  switch (kind) {
    case dmDragEnter:
    case dmDragLeave:
    case dmDragMove: {
      TDragState state = dsDragMove;
      if (kind == dmDragEnter) {
        ChangeStates({tsLibDragging}, {});
        state = dsDragEnter;
      } else if (kind == dmDragLeave) {
        ChangeStates({}, {tsLibDragging});
        state = dsDragLeave;
      } else if (CanAutoScroll()) {
        AutoScrollCheck(client);
      }
      // A class library drag always offers copy and move.
      DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
      HRESULT answer = DragOverStep(source, nullptr, KeyStateNow(), state, rec->Pos, effect);
      // The drop node and effect are saved at each step because the drop restores them instead of
      // hit-testing again.
      FLibDropNode = FDropTargetNode;
      FLibDropEffect = effect & ~DROPEFFECT_SCROLL;
      // A result of 1 tells the drag that the tree accepts the drop here.
      Message.Result = SUCCEEDED(answer) && FLibDropEffect != DROPEFFECT_NONE ? 1 : 0;
      if (kind == dmDragLeave) {
        StopTimer(kExpandTimer);
        ClearDropNode();
      }
      return;
    }
    case dmDragDrop: {
      StopTimer(kExpandTimer);
      FDropTargetNode = FLibDropNode;
      // No leave follows a drop: the drag is over here as well.
      auto clear = ScopeExit([&] {
        ChangeStates({}, {tsLibDragging});
        ClearDropNode();
      });
      DWORD effect = FLibDropEffect;
      DoDragDropEvent(source, nullptr, TFormatArray(), ShiftOfKeys(KeyStateNow()), client, effect, FDropMode);
      Message.Result = 1;
      return;
    }
    case dmFindTarget: {
      // The target is a child control at the point, or the tree itself. A pending drag becomes a
      // running one at this step.
      TControl* child = ControlAtPos(client, false);
      Message.Result = LRESULT(child ? child : static_cast<TControl*>(this));
      if (FStates.Contains(tsLibDragPending))
        ChangeStates({tsLibDragging}, {tsClearPending, tsEditPending, tsLibDragPending});
      return;
    }
    default:
      TCustomControl::WndProc(Message);
  }
}
