// The non-client area of a docked window: a two-pixel border, the drag
// handle with its grips at the leading edge and an optional close box; their
// hit codes, cursor, hot tracking and painting; and the modal loop of a
// pressed frame button.
#include <algorithm>

#include "controls/toolbar/TBCaptureLoop.h"
#include "controls/toolbar/TBCommon.h"
#include "controls/toolbar/TBDock.h"
#include "controls/toolbar/TBDockableWindow.h"
#include "controls/toolbar/TBMonoGlyph.h"
#include "platform/classes/Messages.h"
#include "platform/win/win.h"

namespace {

constexpr TTBMonoGlyph CloseGlyph = {0x00, 0xCC, 0x78, 0x30, 0x78, 0xCC, 0x00, 0x00};

// Splits a packed screen point, such as a non-client mouse message's lparam or the GetMessagePos
// value, into signed x and y. Points on monitors left of or above the primary one keep their
// negative coordinates.
TPoint PointOfLParam(LPARAM L) { return TPoint(GET_X_LPARAM(L), GET_Y_LPARAM(L)); }

void DockedFramePainter(HWND, HDC DC, void* Data)
{
  // This is the callback PaintWindowToDC uses for WM_PRINT, and Data carries the window. Passing
  // ForPrint as true makes PaintDockedFrame paint into the given DC instead of fetching, clipping
  // and releasing its own window DC.
  static_cast<TTBCustomDockableWindow*>(Data)->PaintDockedFrame(true, DC, nullptr);
}

// The grip offsets of the handle: [CloseButtonWhenDocked][DragHandleStyle].
constexpr int GripOffsets[2][3] = {{2, 0, 1}, {3, 0, 5}};

}  // namespace

bool TTBCustomDockableWindow::TrackButton(HWND Window, const TRect& ScreenRect, Method<void(bool)> SetPressed)
{
  auto inside = [&ScreenRect] {
    TPoint p;
    GetCursorPos(&p);
    return PtInRect(&ScreenRect, p) != 0;
  };
  // The pressed look is set at once from where the cursor is. The capture then keeps moves outside
  // the window reaching the loop, and each step recomputes the look, so the button looks pressed
  // only while the pointer is over it.
  SetPressed(inside());
  SetCapture(Window);
  // The result is true only when the loop ends by a release and the cursor is inside ScreenRect at
  // that moment.
  bool released = RunCaptureLoop(Window, [&] { SetPressed(inside()); }) == TCaptureLoopEnd::Released && inside();
  // The capture is released only if this window still holds it.
  if (GetCapture() == Window)
    ReleaseCapture();
  SetPressed(false);
  return released;
}

void TTBCustomDockableWindow::SetCloseBoxHot(bool Value)
{
  // Skipping an unchanged value avoids a full repaint on every non-client mouse move over the same
  // part.
  if (FCloseBoxHot == Value)
    return;
  FCloseBoxHot = Value;
  RepaintWhole();
}

bool TTBCustomDockableWindow::DockedFrameMessage(TMessage& Message)
{
  switch (Message.Msg) {
  case WM_NCCALCSIZE: {
    if (!FDocked)
      return false;
    auto* params = reinterpret_cast<NCCALCSIZE_PARAMS*>(Message.LParam);
    TRect& r = params->rgrc[0];
    // The client area is the window less two pixels on each side, and less the handle when the
    // dock allows dragging. For example, a 100x30 window in a horizontal dock with a 9-pixel
    // handle gets a client area 96-9=87 wide and 26 high.
    InflateRect(&r, -2, -2);
    if (FCurrentDock->AllowDrag()) {
      if (FCurrentDock->IsVertical())
        r.Top += DragHandleSize();
      else
        r.Left += DragHandleSize();
    }
    Message.Result = 0;
    return true;
  }
  case WM_NCHITTEST: {
    if (!FDocked)
      return false;
    // The default hit test runs first, so client points stay HTCLIENT and get normal client
    // handling.
    TCustomControl::Dispatch(Message);
    if (Message.Result == HTCLIENT)
      return true;
    // The point becomes window-relative, the space the DockedCloseBox rectangle is in.
    TPoint p = PointOfLParam(Message.LParam);
    TRect wr;
    GetWindowRect(Handle(), &wr);
    p.x -= wr.Left;
    p.y -= wr.Top;
    TRect box;
    DockedCloseBox(FCurrentDock->IsVertical(), box);
    // Every other point is either the close box or the border. The cursor, button-down and
    // double-click cases test HT_TB_BORDER.
    Message.Result = FCloseButtonWhenDocked && FCurrentDock->AllowDrag() && PtInRect(&box, p) ? HT_TB_CLOSE
                                                                                               : HT_TB_BORDER;
    return true;
  }
  case WM_SETCURSOR: {
    if (!FDocked || !FCurrentDock->AllowDrag() || HWND(Message.WParam) != Handle() ||
        LOWORD(Message.LParam) != HT_TB_BORDER || FDragHandleStyle == dhNone)
      return false;
    TPoint p;
    GetCursorPos(&p);
    TRect wr;
    GetWindowRect(Handle(), &wr);
    int along = FCurrentDock->IsVertical() ? p.y - wr.Top : p.x - wr.Left;
    // The size-all cursor covers the handle plus the two border pixels before it. With a 9-pixel
    // handle that is offsets 0 to 10; farther along, the default cursor is kept.
    if (along < DragHandleSize() + 2) {
      ::SetCursor(LoadCursor(nullptr, IDC_SIZEALL));
      Message.Result = 1;
      return true;
    }
    return false;
  }
  case WM_NCLBUTTONDOWN: {
    if (!FDocked)
      return false;
    if (Message.WParam == WPARAM(HT_TB_BORDER)) {
      if (CanDrag()) {
        // The press position becomes client coordinates, which RunDragLoop takes as the grab
        // point. The press is consumed even when CanDrag refuses.
        TPoint p = PointOfLParam(LPARAM(GetMessagePos()));
        ::ScreenToClient(Handle(), &p);
        RunDragLoop(p.x, p.y);
      }
      return true;
    }
    if (Message.WParam == WPARAM(HT_TB_CLOSE)) {
      TRect box, wr;
      DockedCloseBox(FCurrentDock->IsVertical(), box);
      GetWindowRect(Handle(), &wr);
      // DockedCloseBox gives a window-relative rectangle; the offset turns it into the screen
      // coordinates TrackButton compares the cursor with.
      OffsetRect(&box, wr.Left, wr.Top);
      if (TrackButton(Handle(), box, Method<void(bool)>(this, &TTBCustomDockableWindow::SetCloseBoxPressed)))
        RequestClose();
      return true;
    }
    return false;
  }
  case WM_NCLBUTTONDBLCLK:
    if (!FDocked || Message.WParam != WPARAM(HT_TB_BORDER))
      return false;
    // The double-click is consumed whether or not CanDrag allows the toggle.
    if (CanDrag())
      ToggleDocking();
    return true;
  case WM_NCMOUSEMOVE:
    if (!FDocked)
      return false;
    // A non-client leave notification is requested so the hot close box can be cleared when the
    // pointer leaves the frame.
    RequestMouseTracking(Handle(), TME_LEAVE | TME_NONCLIENT);
    SetCloseBoxHot(Message.WParam == WPARAM(HT_TB_CLOSE));
    return true;
  case WM_NCMOUSELEAVE:
    // While the window holds the capture, as in TrackButton's loop, leaving the frame keeps the
    // hot state.
    if (GetCapture() != Handle())
      SetCloseBoxHot(false);
    return false;
  case CM_MOUSELEAVE:
  case WM_MOUSEMOVE:
    // A pointer in the client area, or leaving the control, is not over the close box. The result
    // false lets default handling run too.
    SetCloseBoxHot(false);
    return false;
  case WM_NCPAINT:
    if (!FDocked)
      return false;
    PaintDockedFrame(false, nullptr, HRGN(Message.WParam));
    return true;
  case WM_PRINT:
    if (!FDocked)
      return false;
    Message.Result = PaintWindowToDC(Handle(), HDC(Message.WParam), Message.LParam, &DockedFramePainter, this);
    return true;
  case WM_ERASEBKGND:
    // Only a dock with a background paints the client; the picture is aligned so it continues the
    // dock's picture.
    if (!FDocked || !FCurrentDock->UsesBackground())
      return false;
    FCurrentDock->DrawBackgroundAligned(this, HDC(Message.WParam));
    Message.Result = 1;
    return true;
  case WM_MOVE:
    // Default handling runs first so the position is current before the repaint and OnMove. OnMove
    // stays silent while loading or while FMoveEventLock is above zero.
    TCustomControl::Dispatch(Message);
    if (FDocked && FCurrentDock->UsesBackground())
      SmoothBackgroundRepaint();
    if (!ComponentState().Contains(csLoading) && FMoveEventLock == 0 && OnMove)
      OnMove(this);
    return true;
  default:
    return false;
  }
}

// A docked window that moves over its dock's background shows a new part of
// the picture: repainted through one bitmap, so the content does not flash.
void TTBCustomDockableWindow::SmoothBackgroundRepaint()
{
  if (!HandleAllocated() || !IsWindowVisible(Handle()))
    return;
  HWND wnd = Handle();
  TRect client = ClientRect(), update;
  // When the whole client area is already invalid, a plain full repaint is used instead.
  if (GetUpdateRect(wnd, &update, FALSE) && EqualRect(&update, &client)) {
    RepaintWhole();
    return;
  }
  // Otherwise the frame is painted directly and the client is redrawn through one bitmap.
  SendMessage(wnd, WM_NCPAINT, 1, 0);
  RepaintClientThroughBitmap(wnd);
}

void TTBCustomDockableWindow::PaintDockedFrame(bool ForPrint, HDC DC, HRGN Clip)
{
  if (!FDocked || !HandleAllocated())
    return;
  HWND wnd = Handle();
  // A print DC belongs to the caller, so it is neither clipped nor released here.
  HDC dc = ForPrint ? DC : GetWindowDC(wnd);
  if (!ForPrint)
    ClipToNCUpdateRegion(wnd, dc, Clip);
  TRect r;
  GetWindowRect(wnd, &r);
  OffsetRect(&r, -r.Left, -r.Top);
  HBRUSH brush = CreateSolidBrush(ColorToRGB(Color()));
  const bool withBackground = FCurrentDock->UsesBackground() && FCurrentDock->BackgroundOnToolbars();
  const bool vertical = FCurrentDock->IsVertical();
  // c is the client thickness across the dock (width when vertical, height otherwise), and w is
  // the handle length along it.
  const int c = vertical ? ClientWidth() : ClientHeight();
  const int w = DragHandleSize();

  // 1. Outer ring.
  TRect ring = r;
  if (FBorderStyle == bsSingle)
    DrawEdge(dc, &ring, BDR_RAISEDINNER, BF_RECT);
  else
    FrameRect(dc, &ring, brush);
  // 2. Second ring: the brush, or the dock's background over the whole band
  // between the outer ring and the client area (the handle's too).
  InflateRect(&ring, -1, -1);
  if (!withBackground) {
    FrameRect(dc, &ring, brush);
  } else {
    TRect wr, client = ClientRect();
    GetWindowRect(wnd, &wr);
    const TPoint origin = ClientOrigin();
    // The client rectangle in window coordinates is cut from the clip, so the background fills
    // only the band. RestoreDC undoes the cut.
    OffsetRect(&client, origin.x - wr.Left, origin.y - wr.Top);
    int saved = SaveDC(dc);
    ExcludeClipRect(dc, client.Left, client.Top, client.Right, client.Bottom);
    FCurrentDock->DrawBackgroundAt(dc, ring, TPoint(wr.Left, wr.Top));
    RestoreDC(dc, saved);
  }
  // 3. The drag handle and its grips.
  if (FCurrentDock->AllowDrag()) {
    if (FDragHandleStyle != dhNone) {
      // Grips span from nearEdge to far across the handle; with a docked close box one end is
      // moved to leave it room.
      int far = c + 2, nearEdge = 2;
      if (FCloseButtonWhenDocked) {
        if (vertical)
          far = c - w + 4;
        else
          nearEdge = w;
      }
      // Double style draws two full-width grips three pixels apart (g=0); single draws one grip
      // inset one pixel on each side.
      int grips = FDragHandleStyle == dhDouble ? 2 : 1, g = FDragHandleStyle == dhDouble ? 0 : 1;
      int start = GripOffsets[FCloseButtonWhenDocked ? 1 : 0][FDragHandleStyle] + 2;
      for (int i = 0; i < grips; ++i, start += 3) {
        TRect grip = vertical ? TRect(nearEdge + g, start, far - g, start + 3)
                              : TRect(start, nearEdge + g, start + 3, c + 2 - g);
        TRect edge = grip;
        DrawEdge(dc, &edge, BDR_RAISEDINNER, BF_RECT | BF_MIDDLE);
        COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
        if (vertical)
          SetPixel(dc, far - g - 1, start, light);
        else
          SetPixel(dc, start, c + 2 - g - 1, light);
        // Each grip is cut from the clip so the handle fill that follows does not cover it.
        ExcludeClipRect(dc, grip.Left, grip.Top, grip.Right, grip.Bottom);
      }
    }
    if (!withBackground) {
      TRect handle = vertical ? TRect(2, 2, c + 2, w + 2) : TRect(2, 2, w + 2, c + 2);
      FillRect(dc, &handle, brush);
    }
    // 4. The close box.
    if (FCloseButtonWhenDocked) {
      TRect box;
      DockedCloseBox(vertical, box);
      TRect edge = box;
      // Pressed draws a sunken edge and hot a raised one, otherwise no edge; a pressed glyph also
      // shifts one pixel.
      if (FCloseBoxPressed)
        DrawEdge(dc, &edge, BDR_SUNKENOUTER, BF_RECT);
      else if (FCloseBoxHot)
        DrawEdge(dc, &edge, BDR_RAISEDINNER, BF_RECT);
      InflateRect(&box, -2, -2);
      if (FCloseBoxPressed)
        OffsetRect(&box, 1, 1);
      DrawMonoGlyph(dc, CloseGlyph, box.Left, box.Top, GetSysColor(COLOR_BTNTEXT));
    }
  }
  DeleteObject(brush);
  // The window DC is released only when it was fetched here.
  if (!ForPrint)
    ReleaseDC(wnd, dc);
}
