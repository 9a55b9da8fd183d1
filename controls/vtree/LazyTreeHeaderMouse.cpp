// The header's mouse: hover and press feedback (timer 3 ends the hover once
// the mouse has left), clicks and double clicks, resizing a column by its
// right edge, moving a column by drag and drop with the drop mark and the
// drag picture, Escape and focus loss ending a drag, the popup menu and the
// cursor over a column edge. Non-client messages carry screen points; the
// events get header points (y = 0 at the header's top).
#include <cstdlib>

#include "controls/vtree/BaseLazyTree.h"
#include "controls/vtree/LazyTreeHeader.h"
#include "controls/vtree/LazyTreeUtils.h"
#include "controls/vtree/SharedResources.h"
#include "platform/classes/Messages.h"
#include "platform/classes/forms/Application.h"
#include "platform/classes/forms/Screen.h"
#include "platform/classes/menus/PopupMenu.h"
#include "platform/win/gdi/gdi.h"
#include "platform/win/win.h"

namespace {

// Unpacks the x and y packed into a mouse message's LParam. The short casts keep coordinates left
// of or above the origin negative, which matters for the header because it lies above client y =
// 0.
TPoint PointOfParam(LPARAM LParam)
{
  return TPoint(short(LOWORD(std::uintptr_t(LParam))), short(HIWORD(std::uintptr_t(LParam))));
}

// Keeps only Shift, Ctrl and Alt from the keyboard's current state, so the header events never get
// mouse button flags from it.
TShiftState KeyboardShift()
{
  return KeyboardStateToShiftState() * TShiftState{ssShift, ssCtrl, ssAlt};
}

// The system's horizontal drag distance, but at least 1, so a zero metric still needs real
// movement before a column drag starts.
int DragThresholdPixels()
{
  return std::max(1, GetSystemMetrics(SM_CXDRAG));
}

}  // namespace

// False while there is no tree, no tree window or the header is hidden. Otherwise P is tested
// against the header rectangle in client coordinates, which lies at negative y.
bool TLTHeader::InHeader(TPoint P) const
{
  if (!FTree || !FTree->HandleAllocated() || !FOptions.Contains(hoVisible))
    return false;
  return FTree->HeaderRectInClient().Contains(P);
}

// Rejects points above the header's top or below the tree's height, then removes the tree's
// horizontal offset. With OffsetX -40, for example, a point at x 10 looks up column x 50. A point
// left of the scrolled columns gives InvalidColumn.
TColumnIndex TLTHeader::ColumnAtHeaderPoint(TPoint P) const
{
  if (!FTree || P.y < 0 || P.y > FTree->Height())
    return InvalidColumn;
  int x = P.x - FTree->OffsetX();
  if (x < 0)
    return InvalidColumn;
  return FColumns.ColumnAtX(x);
}

// Non-client messages carry screen points. This maps one into tree client coordinates, where the
// header has negative y, and it needs the tree's window to exist.
TPoint TLTHeader::ClientFromScreenParam(LPARAM LParam) const
{
  TPoint p = PointOfParam(LParam);
  ScreenToClient(FTree->Handle(), &p);
  return p;
}

// Starts from the whole header rectangle. A valid column narrows it to that column's scrolled left
// edge, and to either its width or, with ExpandToRight, the rest of the header. NoColumn, or any
// invalid index, redraws the whole header.
void TLTHeader::Invalidate(TColumnIndex Column, bool ExpandToRight)
{
  if (!FTree || !FTree->HandleAllocated() || !FOptions.Contains(hoVisible))
    return;
  TRect r = FTree->HeaderRectInClient();
  if (r.IsEmpty())
    return;
  if (FColumns.IsValidColumn(Column)) {
    TLazyTreeColumn* column = FColumns.Item(Column);
    r.Left = FTree->OffsetX() + column->Left();
    if (!ExpandToRight)
      r.Right = r.Left + column->Width();
  }
  // The header lies in the frame, above the client area.
  RedrawWindow(FTree->Handle(), &r, nullptr,
               RDW_INVALIDATE | RDW_VALIDATE | RDW_NOINTERNALPAINT | RDW_NOERASE | RDW_NOCHILDREN | RDW_FRAME);
}

// P is a client point, so adding the header height gives the header point ColumnAtHeaderPoint
// expects: client y -17 becomes header y 0 at height 17. Both the old and the new hover column are
// redrawn, and the result is true only when the hover column changed.
bool TLTHeader::HoverTest(TPoint P)
{
  TColumnIndex column = ColumnAtHeaderPoint(TPoint(P.x, P.y + FHeight));
  if (column == FColumns.HoverIndex)
    return false;
  Invalidate(FColumns.HoverIndex);
  FColumns.HoverIndex = column;
  Invalidate(column);
  return true;
}

// The column under the point becomes the down column only when it is valid, differs from the
// current one, allows clicks and is enabled. The old down column and the new one are both redrawn.
void TLTHeader::DownTest(TPoint P)
{
  TColumnIndex column = ColumnAtHeaderPoint(TPoint(P.x, P.y + FHeight));
  if (!FColumns.IsValidColumn(column) || column == FColumns.DownIndex)
    return;
  TLTColumnOptions options = FColumns.Item(column)->Options();
  if (!options.Contains(coAllowClick) || !options.Contains(coEnabled))
    return;
  Invalidate(FColumns.DownIndex);
  FColumns.DownIndex = column;
  Invalidate(column);
}

// The previous click column is cleared first, so a release that misses every clickable column
// leaves none. A click counts only on a column that allows clicks and, unless Forced, only on the
// column pressed earlier. The tree then gets the header point and the keyboard shift state, plus
// ssDouble for double clicks.
void TLTHeader::ClickTest(TPoint P, TMouseButton Button, bool Forced, bool Double)
{
  TPoint at(P.x, P.y + FHeight);
  TColumnIndex column = ColumnAtHeaderPoint(at);
  Invalidate(FColumns.ClickIndex);
  FColumns.ClickIndex = NoColumn;
  if (!FColumns.IsValidColumn(column) || !FColumns.Item(column)->Options().Contains(coAllowClick) ||
      !(Forced || column == FColumns.DownIndex))
    return;
  FColumns.ClickIndex = column;
  Invalidate(column);
  TShiftState shift = KeyboardShift();
  if (Double)
    shift += ssDouble;
  FTree->DoHeaderClick(column, Button, shift, at.x, at.y);
}

// Runs after every left-button release. It redraws and forgets the track and down columns and
// drops all four mouse states, so the next press starts fresh.
void TLTHeader::ResetMouseState()
{
  Invalidate(FColumns.TrackIndex);
  Invalidate(FColumns.DownIndex);
  FColumns.TrackIndex = NoColumn;
  FColumns.DownIndex = NoColumn;
  FStates -= TLTHeaderStates{hsTrackPending, hsTracking, hsDragPending, hsDragging};
}

// Hides the drag picture, drops both drag states and the drop and drag columns, then redraws the
// whole header so no drop mark is left behind.
void TLTHeader::EndDrag()
{
  FDragImage.EndDrag();
  FStates -= TLTHeaderStates{hsDragPending, hsDragging};
  FColumns.DropTarget = NoColumn;
  FColumns.DragIndex = NoColumn;
  Invalidate(NoColumn);
}

// True only when the message is used up; false lets the tree go on handling it.
bool TLTHeader::HandleMessage(TMessage& Message)
{
  if (!FTree)
    return false;
  // The tree's look reaches the header whether or not the tree has a window;
  // the tree handles these messages itself too.
  switch (Message.Msg) {
    case CM_PARENTFONTCHANGED:
    case CM_FONTCHANGED:
      FollowTreeFont();
      return false;
    case CM_PARENTBIDIMODECHANGED:
    case CM_BIDIMODECHANGED:
    case CM_COLORCHANGED:
      // Each column takes its inherited direction and colour values from the tree again.
      for (int i = 0; i < FColumns.Count(); ++i)
        FColumns.Item(i)->TakeParentValues();
      return false;
  }
  // Everything below needs a window for capture, timers and coordinate mapping.
  if (!FTree->HandleAllocated())
    return false;
  HWND window = FTree->Handle();
  switch (Message.Msg) {
    case WM_SIZE:
      // With hoAutoResize, a new tree size is shared out among the columns, except while the
      // window is being created or when there are no columns.
      if (FOptions.Contains(hoAutoResize) && !FTree->TreeStates().Contains(tsWindowCreating) && FColumns.Count() > 0) {
        FColumns.AutoSize(NoColumn);
        Invalidate(NoColumn);
      }
      return false;
    case WM_KEYDOWN:
    case WM_KILLFOCUS:
      // Of all key presses only Escape matters. Escape and focus loss end a running resize or
      // column drag; when neither runs they change nothing.
      if (Message.Msg == WM_KEYDOWN && Message.WParam != VK_ESCAPE)
        return false;
      if (!FStates.Contains(hsDragging) && !FStates.Contains(hsTracking))
        return false;
      if (FTree->MouseCapture())
        ReleaseCapture();
      if (FStates.Contains(hsDragging))
        EndDrag();
      // EndDrag has already cleared the drag states; clearing the track states here also cancels a
      // pending resize.
      FStates -= TLTHeaderStates{hsTrackPending, hsTracking};
      // Focus loss still goes on to the tree; Escape is used up.
      return Message.Msg == WM_KEYDOWN;
    case WM_SETCURSOR:
      return HandleSetCursor(Message);
    case WM_NCMOUSEMOVE: {
      // The tree's mouse-move event fires for every non-client move, inside the header or not,
      // with the point in header coordinates.
      TPoint p = ClientFromScreenParam(Message.LParam);
      FTree->DoHeaderMouseMove(KeyboardShift(), p.x, p.y + FHeight);
      if (InHeader(p)) {
        bool changed = HoverTest(p);
        // The timer starts when the hover column changes, or when a pressed column is no longer
        // under the mouse. Its tick (WM_TIMER below) clears hover and press once the mouse has
        // left. With hoShowHint, the hint code gets the move as a client WM_MOUSEMOVE carrying the
        // header point.
        if (changed || (FColumns.IsValidColumn(FColumns.DownIndex) && FColumns.DownIndex != FColumns.HoverIndex)) {
          SetTimer(window, kHeaderTimer, 50, nullptr);
          if (FOptions.Contains(hoShowHint) && Application()) {
            TMessage hint = Message;
            hint.Msg = WM_MOUSEMOVE;
            hint.LParam = MAKELPARAM(WORD(p.x), WORD(p.y + FHeight));
            Application()->HintMouseMessage(FTree, hint);
          }
        }
      }
      return false;
    }
    // Any press, even outside the header, first cancels the hint and any pending scroll or edit.
    // FDownPoint keeps the screen point for the drag threshold and for placing the drag picture.
    case WM_NCLBUTTONDOWN: {
      if (Application())
        Application()->CancelHint();
      FTree->StopTimer(kScrollTimer);
      FTree->StopTimer(kEditTimer);
      FTree->ChangeStates({}, {tsScrolling, tsScrollPending, tsEditPending});
      FDownPoint = PointOfParam(Message.LParam);
      TPoint p = ClientFromScreenParam(Message.LParam);
      if (!InHeader(p))
        return false;
      FTree->DoHeaderMouseDown(mbLeft, KeyboardShift(), p.x, p.y + FHeight);
      // A press on a resizable column's right edge wins over a click. SplitZoneColumn sets
      // TrackIndex, hover is dropped, and FTrackStart records the column's left edge in client x,
      // so each move sets the width to mouse x minus that edge. With the left edge at 100 and the
      // mouse at 180, the width becomes 80.
      if (FOptions.Contains(hoColumnResize) &&
          SplitZoneColumn(p.x, FTree->OffsetX() + FTree->RangeX()) != NoColumn) {
        FColumns.HoverIndex = NoColumn;
        FTrackStart = FTree->OffsetX() + FColumns.Item(FColumns.TrackIndex)->Left();
        FStates += hsTrackPending;
      } else {
        // Otherwise the press marks a down column. A drag becomes pending only with hoDrag and a
        // draggable column.
        DownTest(p);
        if (FOptions.Contains(hoDrag) && FColumns.IsValidColumn(FColumns.DownIndex) &&
            FColumns.Item(FColumns.DownIndex)->Options().Contains(coDraggable))
          FStates += hsDragPending;
      }
      // The mouse is captured only when a resize or drag is pending. Later moves and the release
      // then arrive as client messages for HandleMouseMove and WM_LBUTTONUP.
      if (FStates.Empty())
        return false;
      SetCapture(window);
      Message.Result = 0;
      return true;
    }
    case WM_NCLBUTTONUP:
    case WM_LBUTTONUP: {
      if (Application())
        Application()->CancelHint();
      // busy means a resize or drag was pending or running. The capture from the press is
      // released, and a running drag is dropped at a screen point; a client release point is
      // mapped to the screen first.
      bool busy = !FStates.Empty();
      if (busy) {
        if (GetCapture() == window)
          ReleaseCapture();
        if (FStates.Contains(hsDragging)) {
          TPoint screen = PointOfParam(Message.LParam);
          if (Message.Msg == WM_LBUTTONUP)
            ClientToScreen(window, &screen);
          FDragImage.EndDrag();
          Drop(screen);
        }
      }
      // A non-client release carries a screen point and is always tested as a click. A captured
      // client release carries a client point, clicks only when a column was pressed, and reports
      // the release to the tree only when busy.
      if (Message.Msg == WM_NCLBUTTONUP) {
        TPoint p = ClientFromScreenParam(Message.LParam);
        ClickTest(p, mbLeft, false, false);
        FTree->DoHeaderMouseUp(mbLeft, KeyboardShift(), p.x, p.y + FHeight);
      } else {
        TPoint p = PointOfParam(Message.LParam);
        if (FColumns.IsValidColumn(FColumns.DownIndex))
          ClickTest(p, mbLeft, false, false);
        if (busy)
          FTree->DoHeaderMouseUp(mbLeft, KeysToShiftState(WORD(Message.WParam)), p.x, p.y + FHeight);
      }
      // The result is true only when the header held the mouse for this press.
      ResetMouseState();
      Message.Result = 0;
      return busy;
    }
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDBLCLK:
    case WM_NCMBUTTONDBLCLK: {
      TPoint p = ClientFromScreenParam(Message.LParam);
      if (!InHeader(p))
        return false;
      TMouseButton button = Message.Msg == WM_NCLBUTTONDBLCLK ? mbLeft
                            : Message.Msg == WM_NCRBUTTONDBLCLK ? mbRight
                                                                : mbMiddle;
      // The edge under the mouse, since the release before the double click forgot it.
      if (button == mbLeft && FOptions.Contains(hoDblClickResize) &&
          SplitZoneColumn(p.x, FTree->OffsetX() + FTree->RangeX()) != NoColumn) {
        // TrackIndex is cleared before the animated resize. The new width is the column's content
        // width, but never below its MinWidth. The double click ends there with no click event.
        TColumnIndex track = FColumns.TrackIndex;
        FColumns.TrackIndex = NoColumn;
        FColumns.AnimatedResize(track, std::max(FColumns.Item(track)->MinWidth(), FTree->ColumnContentWidth(track)));
        return false;
      }
      // Forced: a double click counts on any clickable column under the mouse, pressed or not.
      ClickTest(p, button, true, true);
      if (FColumns.IsValidColumn(FColumns.ClickIndex))
        FTree->DoHeaderDblClick(FColumns.ClickIndex, button, KeyboardShift() + ssDouble, p.x, p.y + FHeight);
      return false;
    }
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN: {
      TPoint p = ClientFromScreenParam(Message.LParam);
      if (InHeader(p))
        FTree->DoHeaderMouseDown(Message.Msg == WM_NCRBUTTONDOWN ? mbRight : mbMiddle, KeyboardShift(), p.x,
                                 p.y + FHeight);
      return false;
    }
    case WM_NCRBUTTONUP: {
      // In the designer, the right-button release is left to the tree.
      if (FTree->ComponentState().Contains(csDesigning))
        return false;
      if (Application())
        Application()->CancelHint();
      TPoint p = ClientFromScreenParam(Message.LParam);
      if (!InHeader(p))
        return false;
      ClickTest(p, mbRight, true, false);
      FTree->DoHeaderMouseUp(mbRight, KeyboardShift(), p.x, p.y + FHeight);
      // The down and track columns are forgotten without a redraw. Before the menu opens,
      // scrolling and the hover timer stop so neither runs while it is shown. The message is used
      // up whether or not a menu is set.
      FColumns.DownIndex = FColumns.TrackIndex = NoColumn;
      if (FPopupMenu) {
        FTree->StopTimer(kScrollTimer);
        FTree->StopTimer(kHeaderTimer);
        FColumns.HoverIndex = NoColumn;
        FTree->ChangeStates({}, {tsScrolling, tsScrollPending});
        FPopupMenu->SetPopupComponent(FTree);
        TPoint screen = PointOfParam(Message.LParam);
        FPopupMenu->Popup(screen.x, screen.y);
      }
      Message.Result = 0;
      return true;
    }
    case WM_NCMBUTTONUP: {
      TPoint p = ClientFromScreenParam(Message.LParam);
      if (InHeader(p)) {
        ClickTest(p, mbMiddle, true, false);
        FTree->DoHeaderMouseUp(mbMiddle, KeyboardShift(), p.x, p.y + FHeight);
        FColumns.DownIndex = NoColumn;
      }
      return false;
    }
    case WM_TIMER: {
      // Ticks of the tree's other timers go on to the tree.
      if (Message.WParam != kHeaderTimer)
        return false;
      TPoint p;
      GetCursorPos(&p);
      ScreenToClient(window, &p);
      // The timer keeps running while the mouse stays in the header and no pressed column has been
      // left. Otherwise it stops, and the hover, click and down columns are cleared with one
      // redraw.
      if (InHeader(p) && (!FColumns.IsValidColumn(FColumns.DownIndex) || FColumns.DownIndex == FColumns.HoverIndex))
        return true;
      FTree->StopTimer(kHeaderTimer);
      FColumns.HoverIndex = FColumns.ClickIndex = FColumns.DownIndex = NoColumn;
      Invalidate(NoColumn);
      return true;
    }
    case WM_MOUSEMOVE:
      // HandleMouseMove acts only while a resize or drag is pending or running.
      return HandleMouseMove(Message);
  }
  return false;
}

bool TLTHeader::HandleSetCursor(TMessage& Message)
{
  // During a resize or drag the cursor stays as it is and the message is used up.
  if (!FStates.Empty()) {
    Message.Result = 1;
    return true;
  }
  TPoint p;
  GetCursorPos(&p);
  ScreenToClient(FTree->Handle(), &p);
  if (!InHeader(p))
    return false;
  // Over a resizable edge the split cursor is offered, and the tree's hook may replace it. Only a
  // cursor other than the default is set here; the default case is left to the tree.
  HCURSOR standard = Screen()->Cursors(crDefault), cursor = standard;
  if (FOptions.Contains(hoColumnResize) && SplitZoneColumn(p.x, FTree->OffsetX() + FTree->RangeX()) != NoColumn)
    cursor = Screen()->Cursors(crHeaderSplit);
  FTree->DoGetHeaderCursor(cursor);
  if (cursor == standard)
    return false;
  ::SetCursor(cursor);
  Message.Result = 1;
  return true;
}

bool TLTHeader::HandleMouseMove(TMessage& Message)
{
  // With capture held, LParam is a client point. The first move after an edge press turns the
  // pending resize into tracking and stops the hover timer. The new width is mouse x minus
  // FTrackStart, passed on without limits from this code.
  if (FStates.Empty())
    return false;
  TPoint p = PointOfParam(Message.LParam);
  if (FStates.Contains(hsTrackPending)) {
    FTree->StopTimer(kHeaderTimer);
    FStates -= hsTrackPending;
    FStates += hsTracking;
  }
  if (FStates.Contains(hsTracking) && FColumns.IsValidColumn(FColumns.TrackIndex)) {
    FColumns.Item(FColumns.TrackIndex)->SetWidth(p.x - FTrackStart);
  } else if (FStates.Contains(hsDragPending)) {
    TPoint screen = p;
    ClientToScreen(FTree->Handle(), &screen);
    int threshold = DragThresholdPixels();
    // The move must exceed the threshold on either axis, in screen points, measured from
    // FDownPoint. With a threshold of 4 and a press at (100,10), a move to (105,10) starts a drag
    // but (104,12) does not. The tree may refuse through DoHeaderDragging, which leaves the drag
    // pending.
    bool far = std::abs(screen.x - FDownPoint.x) > threshold || std::abs(screen.y - FDownPoint.y) > threshold;
    if (far && FOptions.Contains(hoDrag) && FTree->DoHeaderDragging(FColumns.DownIndex)) {
      FTree->StopTimer(kHeaderTimer);
      Invalidate(FColumns.DownIndex);
      // Down and hover are cleared before StartDrag paints the picture, so the dragged column is
      // painted in its plain look.
      FColumns.DownIndex = FColumns.HoverIndex = NoColumn;
      StartDrag();
      FStates -= hsDragPending;
      FStates += hsDragging;
      DragTo(screen);
    }
  } else if (FStates.Contains(hsDragging)) {
    TPoint screen = p;
    ClientToScreen(FTree->Handle(), &screen);
    DragTo(screen);
  }
  Message.Result = 0;
  return true;
}

// The dragged column is found from the press point, not the current one. It is painted into a
// bitmap of its own size by PaintHeader with an offset of minus its left edge, which puts only
// that column at x 0.
void TLTHeader::StartDrag()
{
  FColumns.DropTarget = NoColumn;
  TPoint down = FDownPoint;
  ScreenToClient(FTree->Handle(), &down);
  FColumns.DragIndex = ColumnAtHeaderPoint(TPoint(down.x, down.y + FHeight));
  if (!FColumns.IsValidColumn(FColumns.DragIndex))
    return;
  TLazyTreeColumn* column = FColumns.Item(FColumns.DragIndex);
  int width = column->Width();
  // The picture: the dragged column alone, painted as the header paints it.
  HBITMAP picture = NewTopDownBitmap(width, FHeight);
  if (!picture)
    return;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, picture);
  TRect all(0, 0, width, FHeight);
  HBRUSH face = CreateSolidBrush(ColorToRGB(clBtnFace));
  FillRect(dc, &all, face);
  DeleteObject(face);
  PaintHeader(dc, all, -column->Left(), FTree->Enabled());
  SelectObject(dc, old);
  DeleteDC(dc);

  // The picture starts at the column's top-left on screen, the header's top being the client
  // origin's screen y minus the header height. hoRestrictDrag limits the picture to horizontal
  // moves.
  TPoint at(FTree->OffsetX() + column->Left(), 0);
  ClientToScreen(FTree->Handle(), &at);
  at.y -= FHeight;
  FDragImage.MoveRestriction = FOptions.Contains(hoRestrictDrag) ? dmrHorizontalOnly : dmrNone;
  FDragImage.PrepareDrag(picture, at, FDownPoint, nullptr);
  DeleteObject(picture);
  FDragImage.ShowDragImage();
}

void TLTHeader::DragTo(TPoint ScreenPoint)
{
  // The drop target is the valid column under the point, and the side switches at its middle: a
  // column spanning 100..180 marks before for x below 140. changed tells the drag image to repaint
  // when the target or side changes. Moving off every column keeps the last target.
  TPoint p = ScreenPoint;
  ScreenToClient(FTree->Handle(), &p);
  TPoint at(p.x, p.y + FHeight);
  TColumnIndex column = ColumnAtHeaderPoint(at);
  bool changed = FColumns.IsValidColumn(column) && column != FColumns.DropTarget;
  if (FColumns.IsValidColumn(column)) {
    TLazyTreeColumn* target = FColumns.Item(column);
    int left = FTree->OffsetX() + target->Left(), right = left + target->Width();
    bool before = at.x < (left + right) / 2;
    if (before != FColumns.DropBefore) {
      FColumns.DropBefore = before;
      changed = true;
    }
  }
  if (changed) {
    Invalidate(FColumns.DropTarget);
    FColumns.DropTarget = NoColumn;
    if (FColumns.IsValidColumn(column)) {
      FColumns.DropTarget = column;
      Invalidate(column);
    }
  }
  FDragImage.DragTo(ScreenPoint, changed);
}

void TLTHeader::Drop(TPoint ScreenPoint)
{
  // A column moves only when released inside the tree's window on another valid column. Its new
  // position comes from DropPosition, and the tree is told the old one. In every case the drag and
  // drop columns are cleared and the header is redrawn.
  TColumnIndex dragged = FColumns.DragIndex, target = FColumns.DropTarget;
  TRect window;
  GetWindowRect(FTree->Handle(), &window);
  bool inside = window.Contains(ScreenPoint);
  if (FColumns.IsValidColumn(dragged) && FColumns.IsValidColumn(target) && target != dragged && inside) {
    int oldPosition = int(FColumns.Item(dragged)->Position());
    FColumns.Item(dragged)->SetPosition(DropPosition(dragged, target, FColumns.DropBefore));
    FTree->DoHeaderDragged(dragged, oldPosition);
  } else if (FColumns.IsValidColumn(dragged) && !inside) {
    // Only a release outside the tree drags a column out; one dropped back
    // onto itself (or nowhere in particular) inside the tree just stays.
    FTree->DoHeaderDraggedOut(dragged, ScreenPoint);
  }
  FColumns.DropTarget = NoColumn;
  FColumns.DragIndex = NoColumn;
  Invalidate(NoColumn);
}
