// The mouse: presses, releases and double clicks of the three buttons turned
// into focus, selection, check clicks, toggles, the rubber band and drag
// starts; hot tracking and the mouse leaving the control.
#include <algorithm>

#include "controls/vtree/BaseLazyTree.h"
#include "controls/vtree/LazyTreeErrors.h"
#include "controls/vtree/LazyTreeHeader.h"
#include "controls/vtree/LazyTreeUtils.h"
#include "platform/classes/Messages.h"
#include "platform/classes/forms/Application.h"
#include "platform/classes/menus/PopupMenu.h"
#include "platform/win/win.h"

namespace {

// The pressed form of a check state is its normal form with the lowest bit set; NormalVariant
// clears that bit again, and the two are used as a pair around a check box held down.
TCheckState PressedVariant(TCheckState State)
{
  return TCheckState(State | 1);
}

TCheckState NormalVariant(TCheckState State)
{
  return TCheckState(State & ~1);
}

// Only Shift, Ctrl and Alt are kept; the button flags in WParam are dropped.
TShiftState ShiftOfMouse(const TMessage& Message)
{
  return KeysToShiftState(WORD(Message.WParam)) * TShiftState{ssShift, ssCtrl, ssAlt};
}

TPoint PointOf(const TMessage& Message)
{
  // The cast to signed keeps positions left of or above the client area, as under capture,
  // negative.
  return TPoint(SHORT(LOWORD(Message.LParam)), SHORT(HIWORD(Message.LParam)));
}

}  // namespace

int TBaseLazyTree::DragThreshold()
{
  // Never below 1, so even a system value of 0 needs some movement before a band or a drag starts.
  return std::max(1, GetSystemMetrics(SM_CXDRAG));
}

// Gives the state a click leads to: a check box becomes checked from anything but checked, so a
// mixed tri-state box becomes checked. A radio button always becomes checked, and other kinds keep
// their state.
TCheckState TBaseLazyTree::NextCheckState(PLazyNode Node)
{
  TCheckState state = NormalVariant(TCheckState(Node->NodeCheckState));
  switch (Node->CheckKind) {
    case ctTriStateCheckBox:
    case ctCheckBox:
      return state == csCheckedNormal ? csUncheckedNormal : csCheckedNormal;
    case ctRadioButton:
      return csCheckedNormal;
    default:
      return state;
  }
}

bool TBaseLazyTree::DoDragAllowed(PLazyNode Node, TColumnIndex Column)
{
  // With no OnDragAllowed handler, no manual drag is allowed.
  bool allowed = false;
  if (OnDragAllowed)
    OnDragAllowed(this, Node, Column, allowed);
  return allowed;
}

// Holds a node's check box down: it shows its pressed image until release.
bool TBaseLazyTree::PressCheckBox(PLazyNode Node)
{
  // Refused while a key or mouse check is already pending, for a disabled node, or when DoChecking
  // vetoes the next state.
  if (FStates.Contains(tsKeyCheckPending) || FStates.Contains(tsMouseCheckPending) || Node->Has(nfDisabled))
    return false;
  TCheckState next = NextCheckState(Node);
  if (!DoChecking(Node, next))
    return false;
  FPressedCheckNode = Node;
  // The state the click will set is kept until the release, which ReleasePressedCheck completes
  // even after the mouse has moved.
  FReleaseCheckState = next;
  Node->NodeCheckState = PressedVariant(TCheckState(Node->NodeCheckState));
  RepaintNode(Node);
  return true;
}

void TBaseLazyTree::ReleasePressedCheck(bool Complete)
{
  PLazyNode node = FPressedCheckNode;
  // Cleared before anything else, so a repeated release finds nothing to do.
  FPressedCheckNode = nullptr;
  if (!node)
    return;
  node->NodeCheckState = NormalVariant(TCheckState(node->NodeCheckState));
  // With Complete false the click is cancelled and only the pressed image goes.
  if (Complete)
    DoCheckClick(node, FReleaseCheckState);
  RepaintNode(node);
}

bool TBaseLazyTree::HasPopupMenu(PLazyNode Node, TColumnIndex Column, TPoint Position)
{
  // A PopupMenu property counts before any menu from DoGetPopupMenu.
  return PopupMenu() || DoGetPopupMenu(Node, Column, Position);
}

void TBaseLazyTree::DoPopupMenu(PLazyNode Node, TColumnIndex Column, TPoint ClientPoint)
{
  TPopupMenu* menu = DoGetPopupMenu(Node, Column, ClientPoint);
  if (!menu)
    return;
  // This state keeps WM_CONTEXTMENU from letting the class library show a second menu; the
  // right-button release clears it.
  ChangeStates({tsPopupMenuShown}, {});
  // A click that would start an edit opens the menu instead.
  StopTimer(kEditTimer);
  TPoint screen = ClientToScreen(ClientPoint);
  menu->SetPopupComponent(this);
  menu->Popup(screen.x, screen.y);
}

// The button messages: the class library's handling (the owner's events)
// comes before the tree's own for presses and double clicks, after it for
// releases.
void TBaseLazyTree::HandleButtonMessage(TMessage& Message)
{
  // The owner's handlers may destroy the tree; classHandling then returns false, and every case
  // stops.
  TAliveToken alive = AliveToken();
  TPoint p = PointOf(Message);
  TLTHitInfo hit;
  // A column being resized or dragged keeps these buttons to itself.
  auto headerBusy = [&] { return !FHeader->States().Empty(); };
  auto classHandling = [&] {
    // The tree starts its drags itself: a press meant for the tree goes to
    // the class library's handlers (OnMouseDown) without its automatic drag.
    bool ownDrag = (Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK) &&
                   DragMode() == dmAutomatic && DragKind() == dkDrag &&
                   !ComponentState().Contains(csDesigning) && !ControlAtPos(p, false);
    if (ownDrag) {
      TControlState state = ControlState();
      state.Include(csLButtonDown);
      SetControlState(state);
      Dispatch(Message);
    } else {
      TCustomControl::WndProc(Message);
    }
    return bool(*alive);
  };
  switch (Message.Msg) {
    case WM_LBUTTONDOWN:
      // Set before the class handling, so handlers and hit code see the button as down.
      ChangeStates({tsLeftButtonDown}, {});
      if (!classHandling())
        return;
      HitTestAt(p.x, p.y, true, hit);
      HandleMouseDown(Message, hit);
      return;
    case WM_LBUTTONUP:
      // The state is cleared and the tree's release handled before the class library's handlers
      // run.
      ChangeStates({}, {tsLeftButtonDown});
      HitTestAt(p.x, p.y, true, hit);
      HandleMouseUp(Message, hit);
      classHandling();
      return;
    case WM_LBUTTONDBLCLK:
      if (!classHandling())
        return;
      HitTestAt(p.x, p.y, true, hit);
      HandleMouseDblClick(Message, hit);
      return;
    case WM_MBUTTONDOWN:
      ChangeStates({tsMiddleButtonDown}, {});
      if (headerBusy())
        return;
      if (!classHandling())
        return;
      // Panning starts only when the content is wider or taller than the client area and no
      // panning is running yet.
      if (HasMiscOption(toWheelPanning) && !FStates.Contains(tsWheelPanning) &&
          !FStates.Contains(tsWheelScrolling) && (FRangeX > ClientWidth() || RangeY() > ClientHeight())) {
        // Later moves are compared with this anchor to tell a held click from a drag of the mouse.
        FPanningAnchor = p;
        StartWheelPanning(p);
        return;
      }
      StopWheelPanning();
      if (HasSelectionOption(toMiddleClickSelect)) {
        HitTestAt(p.x, p.y, true, hit);
        HandleMouseDown(Message, hit);
      }
      return;
    case WM_MBUTTONUP:
      ChangeStates({}, {tsMiddleButtonDown});
      if (FStates.Contains(tsWheelPanning) || FStates.Contains(tsWheelScrolling)) {
        // A click without moving keeps panning going after the release.
        if (FStates.Contains(tsWheelScrolling))
          ChangeStates({}, {tsWheelPanning});
        else
          StopWheelPanning();
        return;
      }
      if (headerBusy() || !classHandling())
        return;
      if (HasSelectionOption(toMiddleClickSelect)) {
        HitTestAt(p.x, p.y, true, hit);
        HandleMouseUp(Message, hit);
      }
      return;
    case WM_MBUTTONDBLCLK:
      // A quick second press arrives as a double click; it ends panning
      // like any other press.
      if (FStates.Contains(tsWheelPanning) || FStates.Contains(tsWheelScrolling)) {
        StopWheelPanning();
        return;
      }
      if (!classHandling())
        return;
      if (HasSelectionOption(toMiddleClickSelect)) {
        HitTestAt(p.x, p.y, true, hit);
        HandleMouseDblClick(Message, hit);
      }
      return;
    case WM_RBUTTONDOWN:
      ChangeStates({tsRightButtonDown}, {});
      if (headerBusy() || !classHandling())
        return;
      if (HasSelectionOption(toRightClickSelect)) {
        HitTestAt(p.x, p.y, true, hit);
        HandleMouseDown(Message, hit);
      }
      return;
    case WM_RBUTTONUP:
      // tsPopupMenuShown is cleared here, so each release can show a menu again.
      ChangeStates({}, {tsRightButtonDown, tsPopupMenuShown});
      if (headerBusy())
        return;
      if (Application())
        Application()->CancelHint();
      // A band started with the right button is dropped when a popup menu is set.
      if (IsMouseSelecting() && PopupMenu()) {
        ChangeStates({}, {tsDrawSelPending, tsDrawSelecting});
        Invalidate();
      }
      if (!classHandling())
        return;
      HitTestAt(p.x, p.y, true, hit);
      if (HasSelectionOption(toRightClickSelect))
        HandleMouseUp(Message, hit);
      // The tree shows its own menu only when no PopupMenu property is set, the tree is still
      // alive and no menu came up during the class handling.
      if (!PopupMenu() && *alive && !FStates.Contains(tsPopupMenuShown))
        DoPopupMenu(hit.HitNode, hit.HitColumn, p);
      return;
    case WM_RBUTTONDBLCLK:
      if (!classHandling())
        return;
      if (HasSelectionOption(toRightClickSelect)) {
        HitTestAt(p.x, p.y, true, hit);
        HandleMouseDblClick(Message, hit);
      }
      return;
  }
}

// Handles a press whose hit test is already done, in this order: panning, pending and running
// edits, focus, button and check box hits, the selection, the band, the focus change and the drag
// start.
void TBaseLazyTree::HandleMouseDown(TMessage& Message, const TLTHitInfo& Hit)
{
  // A press while panning only ends the panning.
  if (FStates.Contains(tsWheelPanning) || FStates.Contains(tsWheelScrolling)) {
    StopWheelPanning();
    return;
  }
  if (FStates.Contains(tsEditPending)) {
    StopTimer(kEditTimer);
    ChangeStates({}, {tsEditPending});
  }
  // A running edit that refuses to end swallows the press.
  if (FStates.Contains(tsEditing) && !DoEndEdit())
    return;
  if (!Focused() && CanFocus())
    SetFocus();

  // The column of the press, which the release and a double click compare with.
  FHeader->Columns().ClickIndex = Hit.HitColumn;
  const TLTHitPositions& pos = Hit.HitPositions;
  bool fullRow = HasSelectionOption(toFullRowSelect);
  bool gridExt = HasMiscOption(toGridExtensions);
  bool columnChange = false;
  TColumnIndex newColumn = FFocusedColumn;
  // The focused column can move only when the press is on a label, or when full-row selection or
  // grid extensions make the whole row count.
  if (pos.Contains(hpOnLabel) || fullRow || gridExt) {
    columnChange = Hit.HitColumn != FFocusedColumn;
    newColumn = HasSelectionOption(toExtendedFocus) ? Hit.HitColumn : MainColumn();
  }
  TShiftState shift = ShiftOfMouse(Message);
  bool altPressed = shift.Contains(ssAlt);
  // Alt is taken out of the shift; on the main column it later forces the hit node into the
  // selection past the constraints.
  shift -= ssAlt;
  PLazyNode node = Hit.HitNode;
  bool labelHit = !altPressed && (pos.Contains(hpOnLabel) || pos.Contains(hpOnNormalIcon));
  // A cell hit is a press on the row outside the label, icon, button and check box, and counts
  // only with full-row selection or grid extensions.
  bool cellHit = !altPressed && !labelHit && node && !pos.Contains(hpOnButton) && !pos.Contains(hpOnCheckBox) &&
                 (fullRow || gridExt);
  bool anyHit = labelHit || cellHit;
  bool nodeSelected = anyHit && node->Has(nfSelected);
  bool multiSelect = HasSelectionOption(toMultiSelect);
  bool fullRowDrag = HasMiscOption(toFullRowDrag);
  bool shiftEmpty = shift.Empty();
  // An automatic drag needs a non-cell hit or full-row drag; in manual mode DoDragAllowed decides,
  // and a cell hit never drags.
  bool autoDrag = (DragMode() == dmAutomatic || Dragging()) && (!cellHit || fullRowDrag);
  if (node && DragMode() == dmManual && !autoDrag)
    autoDrag = DoDragAllowed(node, newColumn) && !cellHit;

  if (node && pos.Contains(hpOnButton) && node->Has(nfHasChildren)) {
    ToggleExpansion(node);
    return;
  }
  if (node && pos.Contains(hpOnCheckBox)) {
    // The check completes on release, in HandleMouseUp.
    if (PressCheckBox(node))
      ChangeStates({tsMouseCheckPending}, {});
    return;
  }
  // On a plain press in a non-empty tree, or when nothing is selected, the level for the level
  // constraint is taken again. It is the hit node's level, or the last node's when nothing is hit;
  // an empty tree gives -1.
  if ((shiftEmpty && FRoot->FirstChildNode) || FSelectionCount == 0) {
    PLazyNode levelOf = node ? node : LastDescendantOfRaw(FRoot);
    FLastSelectionLevel = levelOf ? int(NodeLevel(levelOf)) : -1;
  }
  // Pressing a selected label that may start a drag must not drop the other selected nodes yet;
  // the clear waits for the release and is cancelled if a drag starts.
  if (multiSelect && shiftEmpty && labelHit && autoDrag && nodeSelected)
    ChangeStates({tsClearPending}, {});
  bool keepByPopup =
      !autoDrag && !(FStates.Contains(tsRightButtonDown) && HasPopupMenu(node, Hit.HitColumn, PointOf(Message)));
  if ((multiSelect && shiftEmpty && !anyHit && !fullRowDrag) ||
      (anyHit && (!nodeSelected || keepByPopup) && (shiftEmpty || !multiSelect))) {
    // A press on a selected node, or an Alt press on the main column, leaves exactly this node
    // selected; it is added with Force, so the constraints cannot drop it.
    if (nodeSelected || (altPressed && node && Hit.HitColumn == MainColumn())) {
      bool many = FSelectionCount > 1;
      InternalClearSelection();
      std::vector<PLazyNode> one{node};
      AddWithConstraints(one, true);
      // Everything is repainted and a change announced only if other nodes lost their selection.
      if (many) {
        Invalidate();
        Change(nullptr);
      }
    } else {
      // The hit node itself is added further down, once the focus change is allowed.
      ClearSelection();
    }
  }
  // An edit becomes pending only for a plain press on an already selected node in the focused
  // column while the control has focus; the release then starts the edit timer.
  if (Focused() && (pos.Contains(hpOnLabel) || (gridExt && pos.Contains(hpOnItem))) && nodeSelected &&
      !columnChange && shiftEmpty)
    ChangeStates({tsEditPending}, {});
  TPoint p = PointOf(Message);
  // In multi-select mode the rubber band starts on anything but a label; the mouse is captured so
  // that moves outside still reach the tree.
  if (!HasSelectionOption(toDisableDrawSelection) && !labelHit && !fullRowDrag && multiSelect) {
    SetMouseCapture(true);
    ChangeStates({tsDrawSelPending}, {});
    FDrawSelShiftState = shift;
    // The band is kept in tree coordinates: with FOffsetY = -100, a press at y 20 starts it at
    // 120.
    TPoint t(p.x - FOffsetX, p.y - FOffsetY);
    SetBand(TRect(0, 0, 0, 0), TRect(t.x, t.y, t.x, t.y), shift.Contains(ssCtrl));
    // On empty space the press ends here; a cell hit goes on to focus the row as well.
    if (!cellHit)
      return;
  }
  // The press point is kept for the drag threshold test in HandleMouseMove.
  FPanningAnchor = p;
  // DoFocusChanging can veto, and then focus and selection stay as they are.
  if (anyHit && DoFocusChanging(FFocusedNode, node, FFocusedColumn, newColumn)) {
    if (columnChange) {
      if (FFocusedNode)
        RepaintNode(FFocusedNode);
      FFocusedColumn = newColumn;
    }
    if (DragKind() == dkDock) {
      StopTimer(kScrollTimer);
      ChangeStates({}, {tsScrolling, tsScrollPending});
    }
    PLazyNode oldFocus = FFocusedNode;
    DoFocusNode(node, false);
    if (multiSelect && !shiftEmpty) {
      // Shift and Ctrl are packed as 0x01 and 0x04 for HandleClickSelection.
      unsigned bits = (shift.Contains(ssShift) ? 0x01u : 0u) | (shift.Contains(ssCtrl) ? 0x04u : 0u);
      HandleClickSelection(oldFocus, node, bits, autoDrag);
    } else {
      // A plain press moves the anchor that later Shift ranges start from.
      if (shiftEmpty)
        FSelectionAnchor = node;
      if (!nodeSelected) {
        std::vector<PLazyNode> one{node};
        AddWithConstraints(one, false);
        Change(node);
        RepaintNode(node);
      }
    }
    DoFocusChange(FFocusedNode, FFocusedColumn);
  }
  // The drag starts only while one of the buttons is still held down.
  if (autoDrag && (FStates.Contains(tsLeftButtonDown) || FStates.Contains(tsMiddleButtonDown) ||
                   FStates.Contains(tsRightButtonDown)))
    BeginDrag(false);
}

void TBaseLazyTree::HandleMouseUp(TMessage& Message, const TLTHitInfo& Hit)
{
  // Capture ends on every release, before the early return for a pending library drag.
  SetMouseCapture(false);
  if (FStates.Contains(tsLibDragPending))
    return;
  if (IsMouseSelecting()) {
    ChangeStates({}, {tsToggleFocusedSelection, tsDrawSelPending, tsDrawSelecting});
    Invalidate();
  }
  // The clear that the press put off happens now, since no drag started: with three nodes selected
  // and a plain click on one, only that one stays selected.
  if (FStates.Contains(tsClearPending)) {
    bool wasSelected = FFocusedNode && FFocusedNode->Has(nfSelected);
    ClearSelection();
    if (wasSelected) {
      std::vector<PLazyNode> one{FFocusedNode};
      AddWithConstraints(one, false);
      Change(FFocusedNode);
      RepaintNode(FFocusedNode);
    }
  }
  // A release on the focused node flips its selection.
  if (FStates.Contains(tsToggleFocusedSelection) && Hit.HitNode && Hit.HitNode == FFocusedNode) {
    if (FFocusedNode->Has(nfSelected)) {
      RemoveFromSelection(FFocusedNode);
      Change(FFocusedNode);
    } else {
      std::vector<PLazyNode> one{FFocusedNode};
      AddWithConstraints(one, false);
      Change(FFocusedNode);
    }
    RepaintNode(FFocusedNode);
  }
  ChangeStates({}, {tsToggleFocusedSelection, tsClearPending, tsDrawSelPending, tsOLEDragging, tsOLEDragPending,
                    tsScrolling, tsScrollPending});
  StopTimer(kScrollTimer);
  if (FStates.Contains(tsMouseCheckPending)) {
    ChangeStates({}, {tsMouseCheckPending});
    // A release anywhere on the pressed node's row completes the click.
    ReleasePressedCheck(Hit.HitNode == FPressedCheckNode && Hit.HitPositions.Contains(hpOnItem));
  }
  TColumnIndex clicked = FHeader->Columns().ClickIndex;
  // A column click needs the press and the release in the same column; NoColumn and lower values
  // are never reported.
  if (clicked > NoColumn && clicked == Hit.HitColumn)
    DoColumnClick(clicked, KeysToShiftState(WORD(Message.WParam)));
  if (FStates.Contains(tsEditPending)) {
    if (Hit.HitNode && Hit.HitNode == FFocusedNode && Hit.HitPositions.Contains(hpOnItem) &&
        DoCanEdit(FFocusedNode, Hit.HitColumn)) {
      FEditColumn = FFocusedColumn;
      // The edit starts after FEditDelay through kEditTimer, whose expiry runs DoEdit; a double
      // click or a new press stops it first.
      SetTimer(Handle(), kEditTimer, FEditDelay, nullptr);
    } else {
      ChangeStates({}, {tsEditPending});
    }
  }
}

void TBaseLazyTree::HandleMouseDblClick(TMessage& Message, const TLTHitInfo& Hit)
{
  if (FStates.Contains(tsEditPending)) {
    StopTimer(kEditTimer);
    ChangeStates({}, {tsEditPending});
  }
  if (FStates.Contains(tsEditing) && !DoEndEdit())
    return;
  // Reported when the double click lands in the column that the preceding press recorded.
  if (Hit.HitColumn == FHeader->Columns().ClickIndex)
    DoColumnDblClick(Hit.HitColumn, KeysToShiftState(WORD(Message.WParam)));
  PLazyNode node = Hit.HitNode;
  if (!node)
    return;
  const TLTHitPositions& pos = Hit.HitPositions;
  // A second click on a check box arrives as a double click, so it is handled like a press.
  if (pos.Contains(hpOnCheckBox)) {
    if (PressCheckBox(node))
      ChangeStates({tsMouseCheckPending}, {});
    return;
  }
  bool onParts = pos.Contains(hpOnLabel) || pos.Contains(hpOnNormalIcon) || pos.Contains(hpOnStateIcon) ||
                 HasSelectionOption(toFullRowSelect);
  // The expand button always toggles; the other parts of the row toggle only with
  // toggle-on-double-click.
  if (pos.Contains(hpOnButton) || (HasMiscOption(toToggleOnDblClick) && onParts))
    ToggleExpansion(node);
}

void TBaseLazyTree::HandleMouseMove(TMessage& Message)
{
  TPoint p = PointOf(Message);
  FMouseInside = true;
  // A pending band follows the mouse but becomes a real band selection only after it grows past
  // the drag threshold.
  if (FStates.Contains(tsDrawSelPending)) {
    int limitX = std::max(ClientWidth(), FRangeX), limitY = std::max(ClientHeight(), RangeY());
    TRect band = FNewSelRect;
    // Clamped in tree coordinates to 0 up to the larger of client size and content size: with
    // client width 300, FRangeX 500 and FOffsetX 0, x = 620 gives 500 and x = -10 gives 0.
    band.Right = std::clamp(p.x - FOffsetX, 0, limitX);
    band.Bottom = std::clamp(p.y - FOffsetY, 0, limitY);
    if (band != FNewSelRect) {
      FLastSelRect = FNewSelRect;
      FNewSelRect = band;
      RepaintBandArea();
    }
    int threshold = DragThreshold();
    if (std::abs(band.Right - band.Left) > threshold || std::abs(band.Bottom - band.Top) > threshold) {
      // Once a band is drawn, the clear that the press put off takes effect.
      if (FStates.Contains(tsClearPending)) {
        ChangeStates({}, {tsClearPending});
        ClearSelection();
      }
      ChangeStates({tsDrawSelecting}, {tsDrawSelPending});
      FFocusedColumn = MainColumn();
      if (HandleBandSelection())
        Invalidate();
    }
    return;
  }
  int threshold = DragThreshold();
  // Moving past the threshold while panning clears tsWheelScrolling, so the middle-button release
  // then stops the panning instead of keeping it.
  if (FStates.Contains(tsWheelPanning) && FStates.Contains(tsWheelScrolling) &&
      (std::abs(p.x - FPanningAnchor.x) >= threshold || std::abs(p.y - FPanningAnchor.y) >= threshold))
    ChangeStates({}, {tsWheelScrolling});
  if (FPanningWindow)
    UpdatePanningCursor(p);
  if (FStates.Contains(tsOLEDragPending)) {
    // A negative FDragThreshold means the system value is used.
    int dragThreshold = FDragThreshold >= 0 ? FDragThreshold : threshold;
    if (std::abs(p.x - FPanningAnchor.x) >= dragThreshold || std::abs(p.y - FPanningAnchor.y) >= dragThreshold) {
      // The press no longer clears; the drag of the selection starts.
      ChangeStates({}, {tsOLEDragPending, tsClearPending});
      // Both pending flags are cleared for any drag type, but only an OLE drag is started here.
      if (FDragType == dtOLE)
        StartOLEDrag(FPanningAnchor);
      return;
    }
  }
  if (CanAutoScroll())
    AutoScrollCheck(p);
  // When no band is being drawn, the move means hot tracking plus the class library's handling.
  if (!FStates.Contains(tsDrawSelecting)) {
    HandleHotTrack(p.x, p.y);
    TCustomControl::WndProc(Message);
    return;
  }
  // The band is not changed here while scrolling runs.
  if (!FStates.Contains(tsScrolling)) {
    TRect band = FNewSelRect;
    band.Right = std::clamp(p.x - FOffsetX, 0, std::max(ClientWidth(), FRangeX));
    band.Bottom = std::clamp(p.y - FOffsetY, 0, std::max(ClientHeight(), RangeY()));
    if (band != FNewSelRect) {
      FLastSelRect = FNewSelRect;
      FNewSelRect = band;
      // When the band changed the selection, the whole area is painted at once; otherwise only the
      // band's area is.
      if (HandleBandSelection()) {
        Invalidate();
        UpdateWindow(Handle());
      } else {
        RepaintBandArea();
      }
    }
  }
}

// The old and the new band, in client coordinates, painted again at once.
void TBaseLazyTree::RepaintBandArea()
{
  if (!HasWindow())
    return;
  // Normalized because a band drawn up or to the left of its start has Right < Left.
  TRect oldBand = NormalizeRect(FLastSelRect), newBand = NormalizeRect(FNewSelRect), both;
  UnionRect(&both, &oldBand, &newBand);
  // The frame is drawn on the band's edges: one pixel more on each side.
  InflateRect(&both, 1, 1);
  // Back to client coordinates: with FOffsetX = -100, a band edge at 120 in tree coordinates lies
  // at 20 in the client.
  OffsetRect(&both, FOffsetX, FOffsetY);
  InvalidateRect(Handle(), &both, FALSE);
  UpdateWindow(Handle());
}

void TBaseLazyTree::HandleHotTrack(int X, int Y)
{
  TLTHitInfo hit;
  HitTestAt(X, Y, true, hit);
  PLazyNode candidate = nullptr;
  // Only a label or a check box makes a node hot, or with full-row selection any part of its row.
  if (hit.HitNode && (hit.HitPositions.Contains(hpOnLabel) || hit.HitPositions.Contains(hpOnCheckBox) ||
                      HasSelectionOption(toFullRowSelect)))
    candidate = hit.HitNode;
  if (candidate == FHotNode)
    return;
  PLazyNode old = FHotNode;
  // Both rows are marked for repainting and the new hot node taken before the
  // owner hears of it: a node its handler frees is forgotten like any freed
  // hot node, and no freed row is touched afterwards.
  if (HasPaintOption(toHotTrack) || HasMiscOption(toCheckSupport)) {
    if (old)
      RepaintNode(old);
    if (candidate)
      RepaintNode(candidate);
  }
  FHotNode = candidate;
  DoHotChange(old, candidate);
}

bool TBaseLazyTree::DoFocusNode(PLazyNode Node, bool Ask)
{
  // The root stands for no focus.
  if (Node == FRoot)
    Node = nullptr;
  if (Node == FFocusedNode)
    return true;
  // Ask false skips DoFocusChanging, for callers that asked already, as HandleMouseDown does.
  if (Ask && !DoFocusChanging(FFocusedNode, Node, FFocusedColumn, FFocusedColumn))
    return false;
  PLazyNode old = FFocusedNode;
  FFocusedNode = Node;
  if (old)
    RepaintNode(old);
  if (Node) {
    // Scrolling into view needs a window; the repaint is requested either way.
    if (HasWindow())
      BringNodeIntoView(Node, HasSelectionOption(toCenterScrollIntoView), false);
    RepaintNode(Node);
  }
  return true;
}

void TBaseLazyTree::HandleMouseLeave()
{
  FMouseInside = false;
  ChangeStates({}, {tsHint});
  // Auto-scroll stops unless panning runs, which goes on after the mouse leaves.
  if (!FStates.Contains(tsWheelPanning) && !FStates.Contains(tsWheelScrolling))
    StopAutoScroll();
  if (FHotNode) {
    PLazyNode old = FHotNode;
    FHotNode = nullptr;
    DoHotChange(old, nullptr);
    RepaintNode(old);
  }
}

// The core of adding to the selection: constraints, then one sorted merge.
bool TBaseLazyTree::AddWithConstraints(std::vector<PLazyNode>& Nodes, bool Force)
{
  // Force skips all filtering. Otherwise nodes that are already selected or disabled are dropped,
  // and so are nodes that break the level or sibling constraint.
  if (!Force && !Nodes.empty()) {
    bool level = HasSelectionOption(toLevelSelectConstraint);
    bool sibling = HasSelectionOption(toSiblingSelectConstraint);
    // When no level or anchor is recorded, the first node sets it. With level 1 recorded, nodes at
    // levels 1, 2 and 1 leave only the two at level 1.
    if (level && FLastSelectionLevel < 0)
      FLastSelectionLevel = int(NodeLevel(Nodes.front()));
    if (sibling && !FSelectionAnchor)
      FSelectionAnchor = Nodes.front();
    std::erase_if(Nodes, [&](PLazyNode n) {
      return n->Has(nfSelected) || n->Has(nfDisabled) || (level && int(NodeLevel(n)) != FLastSelectionLevel) ||
             (sibling && FSelectionAnchor && n->ParentNode != FSelectionAnchor->ParentNode);
    });
  }
  AddToSelection(Nodes);
  // Returns whether any node was left to add.
  return !Nodes.empty();
}

void TBaseLazyTree::ToggleVisibleRange(PLazyNode StartNode, PLazyNode EndNode)
{
  LT_ASSERT(EndNode, "EndNode must not be nil!");
  if (!StartNode)
    StartNode = FirstTopLevelNode();
  else if (!IsNodeVisible(StartNode))
    StartNode = PreviousVisibleNode(StartNode);
  if (!StartNode || StartNode == EndNode)
    return;
  PLazyNode first = StartNode, last = EndNode;
  if (CompareNodePositions(first, last) > 0)
    std::swap(first, last);
  PLazyNode anchor = FSelectionAnchor;
  std::vector<PLazyNode> add;
  // Nodes taken out are only marked, so that a selection running empty on
  // the way does not move the anchor the range turns around.
  auto toggle = [&](PLazyNode n) {
    if (n->Has(nfSelected))
      TakeOutOfSelection(n, true);
    else
      add.push_back(n);
  };
  // The end nodes are toggled only when they lie on the far side of the anchor: for a range from A
  // to C with the anchor at C, A and the nodes between are toggled but C is not.
  if (anchor && CompareNodePositions(first, anchor) < 0)
    toggle(first);
  for (PLazyNode n = NextVisibleNode(first); n && n != last; n = NextVisibleNode(n))
    toggle(n);
  if (anchor && CompareNodePositions(last, anchor) > 0)
    toggle(last);
  // The marked nodes leave the selection in one pass.
  CompactOwnSelection();
  // The anchor stays selected: it is added again unless it is already among the nodes being added.
  if (anchor && !anchor->Has(nfSelected) &&
      std::find(add.begin(), add.end(), anchor) == add.end())
    add.push_back(anchor);
  AddWithConstraints(add, false);
  Change(nullptr);
}

// A tri-state parent follows its check boxes: checked when all are, mixed
// when some are (or any is mixed), unchecked when none is. The change goes
// through the check click, so the owner hears of it (OnChecked), and the
// parent's own change carries on to its parent the same way.
bool TBaseLazyTree::UpdateParentCheckState(PLazyNode Child, TCheckState NewState)
{
  PLazyNode parent = Child->ParentNode;
  int count = 0, checked = 0;
  bool mixed = false;
  // Only check box and tri-state siblings count; radio buttons and other kinds are skipped.
  for (PLazyNode n = parent->FirstChildNode; n; n = n->FollowingSibling) {
    if (n->CheckKind != ctTriStateCheckBox && n->CheckKind != ctCheckBox)
      continue;
    // The child counts with NewState rather than its stored state.
    TCheckState state = n == Child ? NewState : TCheckState(n->NodeCheckState);
    ++count;
    if (state == csCheckedNormal || state == csCheckedPressed)
      ++checked;
    mixed |= state == csMixedNormal;
  }
  TCheckState state = csUncheckedNormal;
  // With three boxes, one checked gives mixed, three checked gives checked, and none checked with
  // none mixed gives unchecked; with no boxes at all the parent becomes unchecked.
  if ((checked > 0 || mixed) && checked < count)
    state = csMixedNormal;
  else if (count > 0 && checked == count)
    state = csCheckedNormal;
  // A veto from DoChecking leaves the parent as it is and returns false.
  if (!DoChecking(parent, state))
    return false;
  DoCheckClick(parent, state);
  return true;
}
