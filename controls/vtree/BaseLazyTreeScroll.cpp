// Scrolling: the offsets, the scroll bars, the wheel, automatic scrolling near
// the edges and wheel panning toward the mouse.
#include <algorithm>
#include <cstdlib>

#include "controls/vtree/BaseLazyTree.h"
#include "controls/vtree/LazyTreeDragManager.h"
#include "controls/vtree/LazyTreeHeader.h"
#include "controls/vtree/LazyTreeUtils.h"
#include "controls/vtree/WheelScroll.h"
#include "platform/base/ModuleLoader.h"
#include "platform/classes/Messages.h"
#include "platform/classes/forms/Application.h"
#include "platform/classes/forms/Screen.h"
#include "platform/win/win.h"

namespace {

// The dead zone around the panning anchor, in pixels.
constexpr int kPanningDeadZone = 8;
// Timer period in milliseconds while wheel panning, used both to start panning and between panning
// steps.
constexpr UINT kPanningInterval = 20;

}  // namespace

UINT TBaseLazyTree::WheelScrollLines()
{
  UINT lines = 3;
  // If the system setting cannot be read, the wheel moves 3 lines per notch.
  if (!SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0))
    lines = 3;
  return lines;
}

bool TBaseLazyTree::DoSetOffsetXY(TPoint Value, unsigned Options, const TRect* ClipRect)
{
  int clientWidth = HasWindow() ? ClientWidth() : Width();
  int clientHeight = HasWindow() ? ClientHeight() : Height();
  // Offsets lie between client size minus range and 0. Example: client 400, range 1000 and -700
  // asked for give -600. A range smaller than the client gives 0.
  int x = std::min(0, std::max(Value.x, clientWidth - FRangeX));
  int y = std::min(0, std::max(Value.y, clientHeight - RangeY()));
  int dx = x - FOffsetX, dy = y - FOffsetY;
  // Without movement nothing is repainted and DoScroll is not called.
  if (!dx && !dy)
    return false;
  FOffsetX = x;
  FOffsetY = y;
  if (Application())
    Application()->CancelHint();
  if (HasWindow() && !IsUpdating()) {
    // NOTE: the class library's drag shows no picture of its own, so there
    // is none to hide while the contents move.
    if (Options & suoScrollClientArea) {
      if (HasPaintOption(toShowBackground) && FBackground) {
        // The picture does not scroll with the rows: everything is painted
        // again, and the child windows (an editor) follow the rows.
        MoveChildWindows(dx, dy);
        Invalidate();
      } else {
        TRect clip = ClipRect ? *ClipRect : ClientRect();
        // ScrollWindow moves the painted pixels and invalidates only the strip that is uncovered.
        ScrollWindow(Handle(), dx, dy, &clip, &clip);
      }
    }
    if (Options & suoUpdateNCArea) {
      bool repaintBars = (Options & suoRepaintScrollBars) != 0;
      TScrollStyle bars = FScrollBarOptions->ScrollBars();
      if (dx) {
        // The header's columns move with the rows.
        if ((Options & suoRepaintHeader) && FHeader->Options().Contains(hoVisible))
          FHeader->Invalidate(NoColumn);
        if (!FStates.Contains(tsSizing) && (bars == ssHorizontal || bars == ssBoth))
          UpdateHorizontalScrollBar(repaintBars);
      }
      // While the thumb is dragged, the vertical bar is left alone so that the thumb does not jump
      // under the mouse. SB_ENDSCROLL refreshes it.
      if (dy && !FStates.Contains(tsSizing) && !FStates.Contains(tsThumbTracking)) {
        UpdateVerticalScrollBar(repaintBars);
        // Without columns the width to scroll is that of the rows in view.
        if (!UseColumns() && !IsMouseSelecting())
          UpdateHorizontalScrollBar(repaintBars);
      }
    }
    // Rows have moved under a resting cursor, so the hot row is worked out again.
    if (FMouseInside) {
      TPoint p;
      GetCursorPos(&p);
      p = ScreenToClient(p);
      TRect client = ClientRect();
      if (PtInRect(&client, p))
        HandleHotTrack(p.x, p.y);
    }
  }
  // DoScroll gets the deltas actually applied after clamping, not those asked for.
  DoScroll(dx, dy);
  return true;
}

void TBaseLazyTree::MoveChildWindows(int DeltaX, int DeltaY)
{
  for (int i = ControlCount() - 1; i >= 0; --i) {
    TControl* child = Controls(i);
    child->SetBounds(child->Left() + DeltaX, child->Top() + DeltaY, child->Width(), child->Height());
  }
}

void TBaseLazyTree::HandleScrollMessage(TMessage& Message, bool Horizontal)
{
  auto& scroll = MessageAs<TWMScroll>(Message);
  int offset = Horizontal ? FOffsetX : FOffsetY;
  int increment = Horizontal ? FScrollBarOptions->HorizontalIncrement() : FScrollBarOptions->VerticalIncrement();
  int page = Horizontal ? ClientWidth() : ClientHeight();
  int target = offset;
  bool set = true;
  switch (scroll.ScrollCode) {
    // Offsets grow toward 0 when moving up or left, so "up" adds and "down" subtracts.
    // Out-of-range targets are clamped by DoSetOffsetXY.
    case SB_LINEUP: target = offset + increment; break;
    case SB_LINEDOWN: target = offset - increment; break;
    case SB_PAGEUP: target = offset + page; break;
    case SB_PAGEDOWN: target = offset - page; break;
    case SB_TOP: target = 0; break;
    case SB_BOTTOM: target = Horizontal ? -FRangeX : -int(FRoot->SubtreeHeight); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
      ChangeStates({tsThumbTracking}, {});
      SCROLLINFO info{};
      info.cbSize = sizeof(info);
      info.fMask = SIF_TRACKPOS;
      GetScrollInfo(Handle(), Horizontal ? SB_HORZ : SB_VERT, &info);
      // The live thumb position is negated into an offset.
      target = -info.nTrackPos;
      break;
    }
    case SB_ENDSCROLL:
      set = false;
      ChangeStates({}, {tsThumbTracking});
      if (Horizontal) {
        UpdateHorizontalScrollBar(false);
      } else {
        UpdateScrollBars(true);
        RedrawFrame();
      }
      break;
    default: set = false;
  }
  if (set) {
    if (Horizontal)
      DoSetOffsetXY(TPoint(target, FOffsetY), suoAll);
    else
      DoSetOffsetXY(TPoint(FOffsetX, target), suoAll);
  }
  Message.Result = 0;
}

void TBaseLazyTree::HandleMouseWheel(TMessage& Message)
{
  StopWheelPanning();
  TAliveToken alive = AliveToken();
  // The inherited handler runs first. If the control was destroyed meanwhile, or the message was
  // already handled (non-zero result), the tree does nothing.
  TCustomControl::WndProc(Message);
  if (!*alive || Message.Result != 0)
    return;
  Message.Result = 1;
  auto& wheel = MessageAs<TWMMouseWheel>(Message);
  int delta = wheel.WheelDelta;
  bool ctrl = (wheel.Keys & MK_CONTROL) != 0;
  if (ClientHeight() < RangeY()) {
    int pixels;
    if (ctrl)
      pixels = ClientHeight() / int(FDefaultNodeHeight) * (delta / 120) * int(FDefaultNodeHeight);
    else
      pixels = WheelScrollPixels(delta, WheelScrollLines(), int(FDefaultNodeHeight), ClientHeight());
    DoSetOffsetXY(TPoint(FOffsetX, FOffsetY + pixels), suoAll);
  } else {
    // A tree that cannot scroll vertically turns the wheel into horizontal steps of one indent
    // each.
    int steps = ctrl ? ClientWidth() / int(FIndent) * (delta / 120) : delta / 120;
    DoSetOffsetXY(TPoint(FOffsetX + steps * int(FIndent), FOffsetY), suoAll);
  }
}

bool TBaseLazyTree::CanAutoScroll()
{
  bool panning = FStates.Contains(tsWheelPanning) || FStates.Contains(tsWheelScrolling);
  if (!HasAutoOption(toAutoScroll) && !panning)
    return false;
  // A column being resized or dragged keeps the rows where they are.
  if (!FHeader->States().Empty())
    return false;
  bool dropTarget = FDragManager && FDragManager->GetIsDropTarget();
  return IsMouseSelecting() || FStates.Contains(tsLibDragging) || panning || dropTarget;
}

unsigned TBaseLazyTree::AutoScrollSidesAt(TPoint P)
{
  if (!CanAutoScroll())
    return 0;
  unsigned sides = 0;
  if (FStates.Contains(tsWheelPanning) || FStates.Contains(tsWheelScrolling)) {
    // While panning, each direction counts only beyond the dead zone. Example: a cursor 20 pixels
    // left and 5 pixels below the anchor gives asLeft alone.
    int dx = P.x - FPanningAnchor.x, dy = P.y - FPanningAnchor.y;
    if (dx < -kPanningDeadZone)
      sides |= asLeft;
    else if (dx > kPanningDeadZone)
      sides |= asRight;
    if (dy < -kPanningDeadZone)
      sides |= asUp;
    else if (dy > kPanningDeadZone)
      sides |= asDown;
    return sides;
  }
  // The edge zone is one default row deep. A side counts only where there is still content to
  // scroll toward.
  int edge = int(FDefaultNodeHeight);
  int width = ClientWidth(), height = ClientHeight();
  if (P.x < edge && FOffsetX != 0)
    sides |= asLeft;
  if (width - FOffsetX < FRangeX && P.x > width - edge)
    sides |= asRight;
  if (P.y < edge && FOffsetY != 0)
    sides |= asUp;
  if (height - FOffsetY < RangeY() && P.y > height - edge)
    sides |= asDown;
  if (!sides)
    return 0;
  // Over another control the scroll starts at once; over the tree itself, and
  // whenever something is dragged over it, it waits for the delay, counted
  // from the first request (an OLE drag entering starts the count again).
  bool dropTarget = FDragManager && FDragManager->GetIsDropTarget();
  if (!dropTarget && FindWinControlAtPoint(ClientToScreen(P)) != this)
    return sides;
  std::uint64_t now = GetTickCount64();
  // A zero start time means no request is counting yet, so the first one records the time.
  if (FAutoScrollStart == 0)
    FAutoScrollStart = now;
  return now - FAutoScrollStart >= FAutoScrollDelay ? sides : 0;
}

void TBaseLazyTree::AutoScrollCheck(TPoint P)
{
  FAutoScrollSides = AutoScrollSidesAt(P);
  // Panning already has its own timer, started by StartWheelPanning.
  if (FStates.Contains(tsWheelPanning) || FStates.Contains(tsWheelScrolling))
    return;
  if (!FAutoScrollSides) {
    if (FStates.Contains(tsScrolling) || FStates.Contains(tsScrollPending))
      StopAutoScroll();
  } else if (!FStates.Contains(tsScrolling) && !FStates.Contains(tsScrollPending)) {
    ChangeStates({tsScrollPending}, {});
    SetTimer(Handle(), kScrollTimer, FAutoScrollDelay, nullptr);
  }
}

void TBaseLazyTree::StopAutoScroll()
{
  StopTimer(kScrollTimer);
  ChangeStates({}, {tsScrolling, tsScrollPending});
}

void TBaseLazyTree::AutoScrollTimerElapsed()
{
  if (FStates.Contains(tsScrollPending)) {
    if (Application())
      Application()->CancelHint();
    // The first tick ends the delay, and every later tick comes at FAutoScrollInterval.
    SetTimer(Handle(), kScrollTimer, FAutoScrollInterval, nullptr);
    ChangeStates({tsScrolling}, {tsScrollPending});
  }
  TimerScrollStep();
}

void TBaseLazyTree::TimerScrollStep()
{
  TPoint cursor;
  GetCursorPos(&cursor);
  cursor = ScreenToClient(cursor);
  TRect client = ClientRect();
  bool inClient = PtInRect(&client, cursor);
  bool panning = FStates.Contains(tsWheelPanning) || FStates.Contains(tsWheelScrolling);
  bool band = FStates.Contains(tsDrawSelecting);
  // Only band selection and panning keep scrolling when the cursor is outside the client area.
  if (!inClient && !band && !panning)
    return;
  int dx = 0, dy = 0;
  unsigned sides = FAutoScrollSides;
  int vInc = std::min(FScrollBarOptions->VerticalIncrement(), ClientHeight());
  int hInc = FScrollBarOptions->HorizontalIncrement();
  if (sides & asUp) {
    dy = panning ? FPanningAnchor.y - cursor.y - kPanningDeadZone
                 : inClient ? vInc : vInc * std::abs(cursor.y - client.Top);
    if (FOffsetY == 0)
      sides &= ~asUp;
  }
  if (sides & asDown) {
    dy = panning ? FPanningAnchor.y - cursor.y + kPanningDeadZone
                 : inClient ? -vInc : -vInc * std::abs(cursor.y - client.Bottom);
    // A side that has reached its end is dropped, so the timer stops once no side is left.
    if (ClientHeight() - FOffsetY == RangeY())
      sides &= ~asDown;
  }
  if (sides & asLeft) {
    dx = panning ? FPanningAnchor.x - cursor.x - kPanningDeadZone
                 : inClient ? hInc : hInc * std::abs(cursor.x - client.Left);
    if (FOffsetX == 0)
      sides &= ~asLeft;
  }
  if (sides & asRight) {
    dx = panning ? FPanningAnchor.x - cursor.x + kPanningDeadZone
                 : inClient ? -hInc : -hInc * std::abs(cursor.x - client.Right);
    if (ClientWidth() - FOffsetX == FRangeX)
      sides &= ~asRight;
  }
  FAutoScrollSides = sides;
  if (band) {
    TRect clip = ClientRect();
    if (dx || dy)
      DoSetOffsetXY(TPoint(FOffsetX + dx, FOffsetY + dy), suoAll, &clip);
    FLastSelRect = FNewSelRect;
    // The band's moving corner is kept in content coordinates and clamped to the content area.
    FNewSelRect.Right = std::clamp(cursor.x - FOffsetX, 0, std::max(ClientWidth(), FRangeX));
    FNewSelRect.Bottom = std::clamp(cursor.y - FOffsetY, 0, std::max(ClientHeight(), RangeY()));
    if (HandleBandSelection()) {
      Invalidate();
    } else {
      // The band's old and new extent; the scrolled-in strip is invalid already.
      TRect oldBand = NormalizeRect(FLastSelRect), newBand = NormalizeRect(FNewSelRect), both;
      UnionRect(&both, &oldBand, &newBand);
      OffsetRect(&both, FOffsetX, FOffsetY);
      InvalidateRect(Handle(), &both, FALSE);
    }
  } else if ((dx || dy) && !(FDragManager && FDragManager->GetIsDropTarget())) {
    // A drag over the tree scrolls through its own drag-over steps.
    DoSetOffsetXY(TPoint(FOffsetX + dx, FOffsetY + dy), suoAll);
  }
  UpdateWindow(Handle());
  if (!FAutoScrollSides && !panning)
    StopAutoScroll();
}

void TBaseLazyTree::StartWheelPanning(TPoint Anchor)
{
  StopTimer(kScrollTimer);
  FPanningAnchor = Anchor;
  ChangeStates({tsWheelPanning, tsWheelScrolling}, {});
  bool wider = FRangeX > ClientWidth(), taller = RangeY() > ClientHeight();
  FPanningWindow = std::make_unique<TPanningWindow>(Handle(), ClientToScreen(Anchor),
                                                    wider && taller ? "LT_MOVEALL" : wider ? "LT_MOVEEW" : "LT_MOVENS");
  // The mouse is captured so panning follows the mouse outside the control until StopWheelPanning.
  SetMouseCapture(true);
  SetTimer(Handle(), kScrollTimer, kPanningInterval, nullptr);
  UpdatePanningCursor(Anchor);
}

HWND TBaseLazyTree::PanningWindow() const
{
  return FPanningWindow ? FPanningWindow->Handle() : nullptr;
}

void TBaseLazyTree::UpdatePanningCursor(TPoint P)
{
  HCURSOR cursor = LoadCursor(HInstance(), PanningCursorName(P));
  // Only a handle different from FPanningCursor replaces it and is set as the cursor.
  if (cursor == FPanningCursor) {
    if (cursor)
      DestroyCursor(cursor);
    return;
  }
  if (FPanningCursor)
    DestroyCursor(FPanningCursor);
  FPanningCursor = cursor;
  ::SetCursor(cursor);
}

void TBaseLazyTree::StopWheelPanning()
{
  if (!FStates.Contains(tsWheelPanning) && !FStates.Contains(tsWheelScrolling))
    return;
  StopTimer(kScrollTimer);
  SetMouseCapture(false);
  ChangeStates({}, {tsWheelPanning, tsWheelScrolling});
  FAutoScrollSides = 0;
  FPanningWindow.reset();
  if (FPanningCursor) {
    DestroyCursor(FPanningCursor);
    FPanningCursor = nullptr;
  }
  ::SetCursor(Screen()->Cursors(Cursor()));
}

const char* TBaseLazyTree::PanningCursorName(TPoint P)
{
  int dx = P.x - FPanningAnchor.x, dy = P.y - FPanningAnchor.y;
  bool wider = FRangeX > ClientWidth(), taller = RangeY() > ClientHeight();
  // Within 7 pixels of the anchor, the cursor shows the directions that can scroll.
  bool moved = std::abs(dx) > 7 || std::abs(dy) > 7;
  if (!moved)
    return !wider ? "LT_MOVENS" : taller ? "LT_MOVEALL" : "LT_MOVEEW";
  if (wider && taller) {
    // A band of -8 to 8 pixels around the anchor counts as the middle on each axis. Example: dx
    // -20 and dy 3 give "LT_MOVEW".
    if (dx < -8)
      return dy < -8 ? "LT_MOVENW" : dy < 9 ? "LT_MOVEW" : "LT_MOVESW";
    if (dx < 9)
      return P.y < FPanningAnchor.y ? "LT_MOVEN" : "LT_MOVES";
    return dy < -8 ? "LT_MOVENE" : dy < 9 ? "LT_MOVEE" : "LT_MOVESE";
  }
  if (wider)
    return P.x < FPanningAnchor.x ? "LT_MOVEW" : "LT_MOVEE";
  return P.y < FPanningAnchor.y ? "LT_MOVEN" : "LT_MOVES";
}
