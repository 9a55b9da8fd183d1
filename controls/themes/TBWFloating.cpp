/*
 * Paints and drives the non-client frame of a floating window parent. SnapToWorkArea pulls a
 * position onto a rectangle's edges when it comes within a distance of them, and Dispatch applies
 * it to pure moves while FSnapDistance is positive. DrawNCArea gathers the window's caption,
 * sizes, colour and close box state into a FloatingPaintState and has the active theme draw the
 * frame. Dispatch keeps FCloseButtonHover in step with the mouse, and SetCloseButtonHover repaints
 * just the close box when it changes.
 */
#include "controls/themes/TBWFloating.h"

#include <cstdlib>

#include "controls/themes/TBWConsts.h"
#include "controls/themes/TBWTheme.h"
#include "controls/themes/TBWThemedControls.h"
#include "controls/toolbar/TBCommon.h"
#include "controls/toolbar/TBDockTypes.h"
#include "controls/toolbar/TBDockableWindow.h"
#include "platform/classes/Messages.h"
#include "platform/classes/graphics/Brush.h"
#include "platform/classes/graphics/Canvas.h"

// Right and bottom are tested before left and top, so in a space narrower than twice the distance,
// left and top win. Example: work area 0..1000, width 200, distance 10, x 795 gives |995 - 1000| =
// 5, so x becomes 800.
TPoint SnapToWorkArea(TPoint Position, TSize Size, const TRect& WorkArea, int Distance)
{
  if (std::abs(Position.x + Size.cx - WorkArea.Right) < Distance)
    Position.x = WorkArea.Right - Size.cx;
  if (std::abs(Position.y + Size.cy - WorkArea.Bottom) < Distance)
    Position.y = WorkArea.Bottom - Size.cy;
  if (std::abs(Position.x - WorkArea.Left) < Distance)
    Position.x = WorkArea.Left;
  if (std::abs(Position.y - WorkArea.Top) < Distance)
    Position.y = WorkArea.Top;
  return Position;
}

// Parents of any other class are left as they are.
void HandSnapDistance(TWinControl* Parent, int Distance)
{
  if (auto* frame = dynamic_cast<TTBWFloatingWindowParent*>(Parent))
    frame->SetSnapDistance(Distance);
}

void TTBWFloatingWindowParent::DrawNCArea(bool ForPrint, HDC DC, HRGN Clip, unsigned Parts)
{
  TTBCustomDockableWindow* window = DockableWindow();
  if (!HandleAllocated() || !window)
    return;
  HWND wnd = Handle();
  // A printing call paints on the given context; otherwise the window's own context is taken, and
  // it is released at the end.
  HDC dc = ForPrint ? DC : GetWindowDC(wnd);
  // No context to paint on (the window is gone, or none was given).
  if (!dc)
    return;
  const int saved = SaveDC(dc);
  if (!ForPrint)
    ClipToNCUpdateRegion(wnd, dc, Clip);
  TRect r;
  GetWindowRect(wnd, &r);
  // Window-context coordinates start at the window's corner, so the rectangle is moved to 0,0:
  // (100, 50, 300, 200) becomes (0, 0, 200, 150).
  OffsetRect(&r, -r.Left, -r.Top);
  IntersectClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);

  FloatingPaintState state;
  state.FrameHandle = wnd;
  state.ContentHandle = window->HandleAllocated() ? window->Handle() : nullptr;
  state.ViewKind = ViewKindOfComponent(window);
  state.ClientWidth = ClientWidth();
  state.ClientHeight = ClientHeight();
  state.ShowCaption = window->ShowCaption();
  window->FloatingFrameSize(state.BorderSize);
  // The close box flags are set only when a caption with a close button is shown, and a press wins
  // over hover.
  if (window->CloseButton() && window->ShowCaption()) {
    state.CloseButtonState = CDBS_VISIBLE;
    if (CloseBoxPressed())
      state.CloseButtonState |= CDBS_PRESSED;
    else if (FCloseButtonHover)
      state.CloseButtonState |= CDBS_HOT;
  }
  state.RedrawParts = Parts;
  // The caption is kept in a local so the pointer in the state stays valid through the theme call.
  const std::string caption = Text();
  state.Caption = caption.c_str();
  state.WindowColor = GetEffectiveColor(window);
  state.CaptionActive = !window->CaptionDimmed();

  TCanvas canvas;
  canvas.SetHandle(dc);
  canvas.Brush()->SetColor(state.WindowColor);
  ActiveTheme().DrawFloatingFrame(&canvas, r, state);
  // The canvas lets go of the context before the context is restored and released.
  canvas.SetHandle(nullptr);
  RestoreDC(dc, saved);
  if (!ForPrint)
    ReleaseDC(wnd, dc);
}

void TTBWFloatingWindowParent::SetCloseButtonHover(bool Value)
{
  if (FCloseButtonHover == Value)
    return;
  FCloseButtonHover = Value;
  if (HandleAllocated() && IsWindowVisible(Handle()))
    RedrawNCArea(rpCloseButton);
}

void TTBWFloatingWindowParent::Dispatch(TMessage& Message)
{
  switch (Message.Msg) {
  case WM_NCMOUSEMOVE: {
    TTBFloatingWindowParent::Dispatch(Message);
    // The low word holds the major version in its low byte and the minor version in its high byte;
    // non-client leave tracking is asked for only above 4.9.
    const DWORD v = GetVersion();
    const int major = LOBYTE(LOWORD(v)), minor = HIBYTE(LOWORD(v));
    if (major > 4 || (major == 4 && minor > 9))
      RequestMouseTracking(Handle(), TME_LEAVE | TME_NONCLIENT);
    SetCloseButtonHover(Message.WParam == WPARAM(HT_TB_CLOSE));
    return;
  }
  case WM_NCMOUSELEAVE:
    // While a window holds the mouse (a press on the close box, a drag) the
    // hover stays as it is.
    if (!GetCapture())
      SetCloseButtonHover(false);
    TTBFloatingWindowParent::Dispatch(Message);
    return;
  case CM_MOUSELEAVE:
    TTBFloatingWindowParent::Dispatch(Message);
    SetCloseButtonHover(false);
    return;
  case WM_ERASEBKGND:
    // Reporting the background as erased stops the default erase.
    Message.Result = 1;
    return;
  case WM_WINDOWPOSCHANGING: {
    auto* pos = reinterpret_cast<WINDOWPOS*>(Message.LParam);
    const bool moved = !(pos->flags & SWP_NOMOVE);
    const bool sameSize = (pos->flags & SWP_NOSIZE) || (pos->cx == Width() && pos->cy == Height());
    // Only moves that keep the size snap, and only with a positive distance; the rectangle comes
    // from the monitor that holds the target rectangle.
    if (FSnapDistance > 0 && moved && sameSize) {
      const TSize size(Width(), Height());
      const TRect target(pos->x, pos->y, pos->x + size.cx, pos->y + size.cy);
      const TPoint p = SnapToWorkArea(TPoint(pos->x, pos->y), size, MonitorRectOfRect(target, true), FSnapDistance);
      pos->x = p.x;
      pos->y = p.y;
    }
    TTBFloatingWindowParent::Dispatch(Message);
    return;
  }
  default:
    TTBFloatingWindowParent::Dispatch(Message);
  }
}
