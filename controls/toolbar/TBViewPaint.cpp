// The view's painting: every viewer, or one viewer off-screen, and the
// flicker-free repaint after a layout change.
#include "controls/toolbar/TBCommon.h"
#include "controls/toolbar/TBCustomItem.h"
#include "controls/toolbar/TBItemViewer.h"
#include "controls/toolbar/TBView.h"
#include "platform/classes/controls/WinControl.h"
#include "platform/win/win.h"
#include "platform/classes/graphics/Brush.h"
#include "platform/classes/graphics/Canvas.h"
#include "platform/classes/graphics/Font.h"

// Iterates over a copy of FViewers. On the first paint viewers go in list order; after that the
// selection is drawn last. The first-paint flag is cleared afterwards.
void TTBView::PaintAllViewers(TCanvas* Canvas)
{
  EnsureLayout();
  bool firstPaint = FFlags & vfFirstPaint;
  for (TTBItemViewer* v : std::vector<TTBItemViewer*>(FViewers))
    if (firstPaint || v != FSelected)
      PaintViewer(v, Canvas, false);
  // The selection last, so its look lies over its neighbours.
  if (!firstPaint && FSelected)
    PaintViewer(FSelected, Canvas, false);
  ExcludeFlags(vfFirstPaint);
}

void TTBView::PaintViewer(TTBItemViewer* Viewer, TCanvas* Canvas, bool Offscreen)
{
  EnsureLayout();
  // A repaint requested through InvalidateViewer forces one off-screen paint, and the request is
  // cleared.
  if (Viewer->FViewerFlags & TTBItemViewer::RepaintRequestedFlag) {
    Viewer->FViewerFlags &= BYTE(~TTBItemViewer::RepaintRequestedFlag);
    Offscreen = true;
  }
  const TRect& bounds = Viewer->BoundsRect;
  // Controls draw themselves; hidden or empty viewers have nothing to paint.
  if (!Viewer->Shown() || bounds.IsEmpty() || dynamic_cast<TTBControlItem*>(Viewer->Item()))
    return;
  HDC dc = Canvas->Handle();
  int saved = SaveDC(dc);
  IntersectClipRect(dc, bounds.Left, bounds.Top, bounds.Right, bounds.Bottom);
  TRect clip;
  // When clipping to the viewer leaves nothing, for example outside the update region, the DC is
  // restored and nothing is drawn.
  if (GetClipBox(dc, &clip) == NULLREGION || clip.IsEmpty()) {
    RestoreDC(dc, saved);
    return;
  }
  TCanvas* target = Canvas;
  TCanvas offscreenCanvas;
  HDC memDC = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ oldBitmap = nullptr;
  if (Offscreen) {
    memDC = CreateCompatibleDC(dc);
    bitmap = CreateCompatibleBitmap(dc, bounds.Width(), bounds.Height());
    oldBitmap = SelectObject(memDC, bitmap);
    // Moving the bitmap's origin to the viewer's position makes WM_ERASEBKGND paint the part of
    // the background under the viewer. The origin is then reset so the viewer draws at (0, 0)
    // before the result is copied back.
    SetWindowOrgEx(memDC, bounds.Left, bounds.Top, nullptr);
    if (FWindow && FWindow->HandleAllocated())
      SendMessage(FWindow->Handle(), WM_ERASEBKGND, WPARAM(memDC), 0);
    SetWindowOrgEx(memDC, 0, 0, nullptr);
    offscreenCanvas.SetHandle(memDC);
    target = &offscreenCanvas;
  } else {
    // The viewer paints at (0, 0). The brush origin follows the parity of its position so that
    // dithered patterns line up with neighbouring viewers.
    OffsetWindowOrgEx(dc, -bounds.Left, -bounds.Top, nullptr);
    SetBrushOrgEx(dc, bounds.Left & 1, bounds.Top & 1, nullptr);
  }
  bool selected = Viewer == FSelected;
  bool toolbarStyle = Viewer->UsesToolbarStyle();
  // A selected menu row is filled with the highlight colour, or with the menu highlight colour
  // when flat menus are on. Everything else draws on a clear brush.
  if (selected && !toolbarStyle) {
    target->Brush()->SetColor(FlatMenusEnabled() ? TColor(clSystemColor | COLOR_MENUHILIGHT) : clHighlight);
  } else {
    target->Brush()->SetStyle(bsClear);
  }
  target->Font()->Assign(CaptionFont());
  bool shadow = false;
  if (Viewer->Item()->Enabled()) {
    target->Font()->SetColor(selected && !toolbarStyle ? clHighlightText : toolbarStyle ? clBtnText : clMenuText);
  } else {
    target->Font()->SetColor(clGrayText);
    // Disabled text gets a shadow in toolbar style. In menu style it gets one when the window
    // colour would otherwise hide the gray text: gray text for the selection, or button face and
    // gray text for other rows.
    TColor windowColor = FWindow ? FWindow->Color() : clMenu;
    if (toolbarStyle)
      shadow = true;
    else if (selected)
      shadow = windowColor == clGrayText;
    else
      shadow = windowColor == clBtnFace || windowColor == clGrayText;
  }
  // Drawn pushed while its submenu is open, or while the mouse is captured and over its button
  // part.
  bool pushed = selected && (FOpenViewer == Viewer || (FMouseOnSelected && FMouseCaptured));
  Viewer->Paint(target, TRect(0, 0, bounds.Width(), bounds.Height()), selected, pushed, shadow);
  if (Offscreen) {
    offscreenCanvas.SetHandle(nullptr);
    BitBlt(dc, bounds.Left, bounds.Top, bounds.Width(), bounds.Height(), memDC, 0, 0, SRCCOPY);
    SelectObject(memDC, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(memDC);
  } else {
    // The canvas selected objects of its own into the DC: give them back.
    Canvas->Refresh();
  }
  RestoreDC(dc, saved);
}

// Only has an effect once a layout is valid and the window has a handle. The flag makes the next
// paint of this viewer go off-screen, and the erase argument is FALSE.
void TTBView::InvalidateViewer(TTBItemViewer* Viewer)
{
  if (!FLayoutValid || !FWindow || !FWindow->HandleAllocated())
    return;
  if (!Viewer->Shown() || Viewer->BoundsRect.IsEmpty() || dynamic_cast<TTBControlItem*>(Viewer->Item()))
    return;
  Viewer->FViewerFlags |= TTBItemViewer::RepaintRequestedFlag;
  InvalidateRect(FWindow->Handle(), &Viewer->BoundsRect, FALSE);
}

void TTBView::RepaintAfterLayout()
{
  // A hidden window gets no repaint here.
  HWND wnd = FWindow->Handle();
  if (IsWindowVisible(wnd))
    RepaintClientThroughBitmap(wnd);
}
