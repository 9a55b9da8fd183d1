/*
 * Forwards a borderless panel's painting and its mouse, double-click and drag input to the owning
 * THtmlView, which it holds as FViewer. Paint draws only the clip box into an off-screen bitmap
 * and copies it to the screen in one blit. The bitmap gets the background first, through
 * DrawBackground and TileBackground, then the document through the viewer. Background erasure is
 * suppressed so nothing shows between an erase and that blit, and FPainting together with the
 * viewer's Busy state keep a paint from starting while another runs or the viewer reports busy.
 */
#include "controls/html/viewer/PaintPanel.h"

#include "controls/html/document/SectionList.h"
#include "controls/html/viewer/HtmlView.h"
#include "platform/base/Exception.h"
#include "platform/classes/graphics/Bitmap.h"
#include "platform/classes/graphics/Canvas.h"
#include "platform/win/win.h"

TPaintPanel::TPaintPanel(TComponent* AOwner, THtmlView* AViewer) : TCustomPanel(AOwner), FViewer(AViewer)
{
  // Without this style the panel does not receive WM_LBUTTONDBLCLK, which Dispatch forwards to the
  // viewer.
  FControlStyle.Include(csDoubleClicks);
  SetBevelInner(bvNone);
  SetBevelOuter(bvNone);
  SetParentFont(false);
  SetCtl3D(false);
}

TPaintPanel::~TPaintPanel() = default;

void TPaintPanel::Dispatch(TMessage& Message)
{
  switch (Message.Msg) {
  case WM_ERASEBKGND:
    Message.Result = 1;  // the paint covers everything
    return;
  case WM_LBUTTONDBLCLK:
    // A double click only goes to the viewer while the left button is still reported down;
    // otherwise the panel's default handling gets the message.
    if (Message.WParam & MK_LBUTTON) {
      FViewer->HTMLDblClick(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam),
                            KeysToShiftState(WORD(Message.WParam)));
      return;
    }
    break;
  }
  // Every message not handled above, including a double click without MK_LBUTTON, takes the
  // panel's normal path.
  TCustomPanel::Dispatch(Message);
}

void TPaintPanel::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
  FViewer->HTMLMouseDown(this, Button, Shift, X, Y);
}

void TPaintPanel::MouseMove(TShiftState Shift, int X, int Y)
{
  FViewer->HTMLMouseMove(this, Shift, X, Y);
}

void TPaintPanel::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
  FViewer->HTMLMouseUp(this, Button, Shift, X, Y);
}

void TPaintPanel::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept)
{
  // With no OnDragOver handler the drop is refused.
  Accept = false;
  if (FViewer->OnDragOver) {
    // The handler starts from acceptance and may set Accept back to false.
    Accept = true;
    FViewer->OnDragOver(FViewer, Source, X, Y, State, Accept);
  }
}

void TPaintPanel::DragDrop(TObject* Source, int X, int Y)
{
  if (FViewer->OnDragDrop)
    FViewer->OnDragDrop(FViewer, Source, X, Y);
}

void TPaintPanel::Paint()
{
  // FPainting blocks a nested paint that DrawDocument could set off; the viewer's busy state
  // blocks painting altogether.
  if (FViewer->Busy() || FPainting)
    return;
  FViewer->UpdateBorder();
  HDC PanelDC = Canvas()->Handle();
  TRect R;
  // Only the clip box is redrawn, so the memory bitmap is sized to it, not to the whole client
  // area.
  GetClipBox(PanelDC, &R);
  const int W = R.Right - R.Left, H = R.Bottom - R.Top;
  if (W <= 0 || H <= 0)
    return;
  HDC Mem = CreateCompatibleDC(PanelDC);
  HBITMAP Bitmap = CreateCompatibleBitmap(PanelDC, W, H);
  if (!Bitmap) {
    DeleteDC(Mem);
    throw EOutOfResources("Out of Resources");
  }
  HGDIOBJ Old = SelectObject(Mem, Bitmap);
  // Moves the memory DC's origin to the clip box: with R.Left 40 and R.Top 300, logical point
  // (40,300) lands on bitmap pixel (0,0), so both drawing steps and the BitBlt can use panel
  // coordinates unchanged.
  SetWindowOrgEx(Mem, R.Left, R.Top, nullptr);
  FPainting = true;
  try {
    DrawBackground(Mem, R);
    FViewer->DrawDocument(Mem, R);
    BitBlt(PanelDC, R.Left, R.Top, W, H, Mem, R.Left, R.Top, SRCCOPY);
  } catch (...) {
    FPainting = false;
    SelectObject(Mem, Old);
    DeleteDC(Mem);
    DeleteObject(Bitmap);
    throw;
  }
  FPainting = false;
  SelectObject(Mem, Old);
  DeleteDC(Mem);
  DeleteObject(Bitmap);
}

void TPaintPanel::DrawBackground(HDC DC, const TRect& R)
{
  TBitmap* Image = nullptr;
  TBitmap* Mask = nullptr;
  TSectionList& Doc = FViewer->SectionList();
  // While the section list is printing, nothing is drawn into the bitmap.
  if (Doc.Printing)
    return;  // the pages are being painted: the screen waits
  if (Doc.ShowImages)
    FViewer->BackgroundBitmap(Image, Mask);
  // With images hidden or no background picture, the clip box is only filled with the panel colour
  // and the background counts as not fixed.
  if (!Image) {
    FViewer->FFixedBackground = false;
    TileBackground(DC, R, Color(), nullptr, nullptr, TTiling{});
    return;
  }
  const TBackgroundPlacement& Pos = FViewer->BackgroundPosition;
  // The X placement's Fixed flag decides both axes here.
  FViewer->FFixedBackground = Pos.X.Fixed;
  int XO = 0, YO = 0, AW = ClientWidth(), AH = ClientHeight();
  // A scrolling background is offset by the current scroll position and laid over the whole
  // document: the scroll range wide, and at least the client area high.
  if (!Pos.X.Fixed) {
    XO = FViewer->HScrollPos();
    YO = Doc.YOff;
    AW = FViewer->HScrollMax();
    AH = std::max(FViewer->DocumentHeight(), ClientHeight());
  }
  // May swap Image and Mask for cached widened copies, so the sizes given to CalcBackgroundTiling
  // are those of the picture that is actually drawn.
  FViewer->FWideBackground.Choose(Image, Mask, Pos.X.Repeat, Pos.Y.Repeat, AW, AH);
  TileBackground(DC, R, Color(), Image, Mask, CalcBackgroundTiling(Pos, Image->Width(), Image->Height(), AW, AH, XO, YO, R));
}

void TileBackground(HDC DC, const TRect& R, TColor Fill, TBitmap* Image, TBitmap* Mask, const TTiling& T)
{
  // The solid fill goes down first, so a masked or partial picture shows the panel colour where it
  // leaves gaps.
  HBRUSH Brush = CreateSolidBrush(ColorToRGB(Fill));
  FillRect(DC, &R, Brush);
  DeleteObject(Brush);
  if (!Image || Image->Width() <= 0 || Image->Height() <= 0)
    return;
  const int W = Image->Width(), H = Image->Height();
  HDC ImageDC = Image->Canvas()->Handle();
  HDC MaskDC = Mask ? Mask->Canvas()->Handle() : nullptr;
  // White background and black text colour around the raster operations below, so the monochrome
  // mask is read as plain ones and zeros; both are put back at the end.
  const COLORREF OldBk = SetBkColor(DC, 0xFFFFFF);
  const COLORREF OldText = SetTextColor(DC, 0x000000);
  auto Tile = [&](int X, int Y, int TW, int TH) {
    if (MaskDC) {
      // Image xor, mask and, image xor: the transparent part keeps what was
      // there, the opaque part becomes the image.
      StretchBlt(DC, X, Y, TW, TH, ImageDC, 0, 0, W, H, SRCINVERT);
      StretchBlt(DC, X, Y, TW, TH, MaskDC, 0, 0, W, H, SRCAND);
      StretchBlt(DC, X, Y, TW, TH, ImageDC, 0, 0, W, H, SRCINVERT);
    } else {
      StretchBlt(DC, X, Y, TW, TH, ImageDC, 0, 0, W, H, SRCCOPY);
    }
  };
  // A 1 by 1 picture is stretched once over the whole tiled span instead of being drawn pixel by
  // pixel; an empty span draws nothing.
  if (W == 1 && H == 1) {
    if (T.XLast > T.X && T.YLast > T.Y)
      Tile(T.X, T.Y, T.XLast - T.X, T.YLast - T.Y);
  } else {
    // Tiles step by the picture's size from the first offset, so the last one in a row or column
    // may reach past XLast or YLast.
    for (int Y = T.Y; Y < T.YLast; Y += H)
      for (int X = T.X; X < T.XLast; X += W)
        Tile(X, Y, W, H);
  }
  SetBkColor(DC, OldBk);
  SetTextColor(DC, OldText);
}
