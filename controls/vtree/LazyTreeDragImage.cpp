/*
 * Shows a drag picture by drawing on the screen directly, whenever the shell's drag-image helper
 * cannot take it. Three bitmaps work together: FDrag holds the picture with a per-pixel alpha,
 * FBack holds the screen under the picture's place, and FBlend is where the two are mixed before
 * one copy to the screen. PrepareDrag builds them, ShowDragImage saves the screen and draws,
 * DragTo moves the picture, HideDragImage gives the screen back, and EndDrag frees everything.
 * RecaptureBackground lets the tree repaint the saved screen when the tree changes under the
 * picture.
 */
#include "controls/vtree/LazyTreeDragImage.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "controls/vtree/AlphaBlend.h"
#include "controls/vtree/BaseLazyTree.h"
#include "controls/vtree/LazyTreeUtils.h"
#include "platform/classes/graphics/Canvas.h"
#include "platform/win/gdi/gdi.h"
#include "platform/win/shell/DragImageHelpers.h"
#include "platform/win/win.h"

namespace {

// Used as a "no colour key" value: ColorKey equal to it disables keying.
constexpr TColor kNoColorKey = TColor(0x1FFFFFFF);

}  // namespace

TLTDragImage::TLTDragImage(TBaseLazyTree* Owner) : FOwner(Owner) {}

TLTDragImage::~TLTDragImage() { EndDrag(); }

// The bits are addressed as 32-bit pixels, row by row from the top, Width pixels per row.
void TLTDragImage::MakeDib(TDib& D, int Width, int Height)
{
  D.DC = CreateCompatibleDC(nullptr);
  D.Bitmap = NewTopDownBitmap(Width, Height, &D.Bits);
  D.Old = SelectObject(D.DC, D.Bitmap);
}

void TLTDragImage::FreeDib(TDib& D)
{
  // The bitmap first in the DC is selected back before the DC goes, so that the bitmap is free to
  // be deleted.
  if (D.DC) {
    SelectObject(D.DC, D.Old);
    DeleteDC(D.DC);
  }
  if (D.Bitmap)
    DeleteObject(D.Bitmap);
  // The emptied record makes a second call do nothing.
  D = TDib();
}

void TLTDragImage::PrepareDrag(HBITMAP Picture, TPoint ImagePosition, TPoint HotSpot, IDataObject* DataObject)
{
  // Whatever an earlier drag left is freed first.
  EndDrag();
  FUseShellImage = false;
  if (DataObject) {
    // The shell's picture helper is asked first; this platform has none, so
    // the tree draws its own picture.
    void* helper = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_DragDropHelper, nullptr, CLSCTX_INPROC_SERVER, IDragSourceHelper::IID,
                                   &helper))) {
      auto source = InterfacePtr<IDragSourceHelper>::Adopt(static_cast<IDragSourceHelper*>(helper));
      BITMAP info{};
      GetObject(Picture, sizeof info, &info);
      SHDRAGIMAGE image;
      image.sizeDragImage = TSize(info.bmWidth, info.bmHeight);
      // The shell helper is given the picture's centre as the pointer's place on it.
      image.ptOffset = TPoint(info.bmWidth / 2, info.bmHeight / 2);
      image.hbmpDragImage = CopyOfBitmap(Picture);  // the shell helper takes ownership
      image.crColorKey = ColorKey == kNoColorKey ? 0 : ColorToRGB(ColorKey);
      if (SUCCEEDED(source->InitializeFromBitmap(&image, DataObject)))
        FUseShellImage = true;
      else
        DeleteObject(image.hbmpDragImage);
    }
  }
  if (FUseShellImage || !Picture)
    return;
  BITMAP info{};
  if (!GetObject(Picture, sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight <= 0)
    return;
  FWidth = info.bmWidth;
  FHeight = info.bmHeight;
  // Pointer moves are measured from the hot spot.
  FLastPosition = HotSpot;
  MakeDib(FDrag, FWidth, FHeight);
  MakeDib(FBlend, FWidth, FHeight);
  MakeDib(FBack, FWidth, FHeight);
  HDC pictureDC = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(pictureDC, Picture);
  if (PreBlendBias != 0) {
    // The bias is applied while copying: a full-alpha blend onto black.
    BitBlt(FDrag.DC, 0, 0, FWidth, FHeight, pictureDC, 0, 0, SRCCOPY);
    BlendRect(FDrag.DC, FDrag.DC, TRect(0, 0, FWidth, FHeight), TPoint(0, 0), PreBlendBias, 255, bmConstantAlpha);
  } else {
    BitBlt(FDrag.DC, 0, 0, FWidth, FHeight, pictureDC, 0, 0, SRCCOPY);
  }
  // The alpha is built from the original picture, so the colour key is matched before any bias
  // altered the copy.
  BuildAlpha(pictureDC);
  SelectObject(pictureDC, old);
  DeleteDC(pictureDC);
  FImagePosition = ImagePosition;
  // The screen is read only at the first ShowDragImage, not here.
  FCapturePending = true;
  FPrepared = true;
}

void TLTDragImage::BuildAlpha(HDC PictureDC)
{
  // Pending GDI drawing into FDrag is flushed before its bits are read and written directly.
  GdiFlush();
  bool keyed = ColorKey != kNoColorKey;
  COLORREF key = keyed ? ColorToRGB(ColorKey) & 0xFFFFFF : 0;
  double size = std::max(FWidth, FHeight);
  int cx = FWidth / 2, cy = FHeight / 2;
  for (int y = 0; y < FHeight; ++y)
    for (int x = 0; x < FWidth; ++x) {
      std::uint32_t& pixel = FDrag.Bits[std::size_t(y) * std::size_t(FWidth) + std::size_t(x)];
      std::uint32_t alpha;
      if (keyed && (GetPixel(PictureDC, x, y) & 0xFFFFFF) == key) {
        alpha = 0;
      } else {
        double r = std::sqrt(double((x - cx) * (x - cx) + (y - cy) * (y - cy))) / size;
        // The alpha falls off with the distance from the centre, scaled by the longer side. In a
        // 100×100 picture the centre gets 255; pixel (0,50) has r = 50/100 = 0.5, giving 255·e^-4
        // ≈ 4.7, rounded to 5.
        alpha = std::uint32_t(std::lround(255.0 * std::exp(-8.0 * r)));
      }
      pixel = (pixel & 0x00FFFFFF) | (alpha << 24);
    }
}

std::uint8_t TLTDragImage::AlphaAt(int X, int Y) const
{
  // Outside the picture, or without one, every point reads as fully transparent.
  if (!FDrag.Bits || X < 0 || Y < 0 || X >= FWidth || Y >= FHeight)
    return 0;
  return std::uint8_t(FDrag.Bits[std::size_t(Y) * std::size_t(FWidth) + std::size_t(X)] >> 24);
}

void TLTDragImage::CaptureScreen()
{
  HDC screen = GetDC(nullptr);
  // FBack always holds the screen under the picture's current place.
  BitBlt(FBack.DC, 0, 0, FWidth, FHeight, screen, FImagePosition.x, FImagePosition.y, SRCCOPY);
  ReleaseDC(nullptr, screen);
}

void TLTDragImage::RestoreScreen()
{
  HDC screen = GetDC(nullptr);
  BitBlt(screen, FImagePosition.x, FImagePosition.y, FWidth, FHeight, FBack.DC, 0, 0, SRCCOPY);
  ReleaseDC(nullptr, screen);
}

// The old and new places overlap: only the strips that the picture leaves
// get their screen back, the kept screen of the overlap moves along in the
// back bitmap, and only the strips that the picture newly covers are read
// from the screen.
void TLTDragImage::ScrollBack(int DX, int DY)
{
  GdiFlush();
  std::uint32_t* bits = FBack.Bits;
  std::size_t w = std::size_t(FWidth);
  int span = FWidth - std::abs(DX);
  int fromX = DX > 0 ? DX : 0, toX = DX > 0 ? 0 : -DX;
  auto move = [&](int To, int From) {
    std::memmove(bits + std::size_t(To) * w + std::size_t(toX), bits + std::size_t(From) * w + std::size_t(fromX),
                 std::size_t(span) * sizeof(std::uint32_t));
  };
  // Rows are copied in the order that reads each source row before it is overwritten: top down
  // when the overlap lies below, bottom up otherwise. Within a row memmove handles the overlap.
  // For DX = 3 each row's pixels from column 3 on move to column 0.
  if (DY >= 0) {
    for (int y = 0; y + DY < FHeight; ++y)
      move(y, y + DY);
  } else {
    for (int y = FHeight - 1; y + DY >= 0; --y)
      move(y, y + DY);
  }
}

void TLTDragImage::DrawOnScreen()
{
  // The mix is built off screen and reaches the screen in one copy, so nothing flickers.
  BitBlt(FBlend.DC, 0, 0, FWidth, FHeight, FBack.DC, 0, 0, SRCCOPY);
  // With Fade or a colour key the per-pixel alpha from BuildAlpha is used; otherwise Transparency
  // is applied to the whole picture.
  bool master = Fade || ColorKey != kNoColorKey;
  BlendRect(FDrag.DC, FBlend.DC, TRect(0, 0, FWidth, FHeight), TPoint(0, 0), PostBlendBias, Transparency,
            master ? bmMasterAlpha : bmConstantAlpha);
  HDC screen = GetDC(nullptr);
  BitBlt(screen, FImagePosition.x, FImagePosition.y, FWidth, FHeight, FBlend.DC, 0, 0, SRCCOPY);
  ReleaseDC(nullptr, screen);
}

void TLTDragImage::ShowDragImage()
{
  // The screen is read only while a capture is pending. A second show would otherwise save the
  // drawn picture itself as the background.
  if (!FPrepared || !FCapturePending || FUseShellImage)
    return;
  CaptureScreen();
  FCapturePending = false;
  DrawOnScreen();
}

void TLTDragImage::HideDragImage()
{
  if (!Visible())
    return;
  // The next show reads the screen again, since it may change while the picture is hidden.
  FCapturePending = true;
  RestoreScreen();
}

void TLTDragImage::MoveOverlapping(int DeltaX, int DeltaY)
{
  // Only the strips that the move uncovers go back to the screen and only
  // the newly covered strips are taken from it; the overlap keeps its saved
  // background, so the picture never vanishes from the screen while it moves.
  TDragImageRects r = SplitDragImageRects(FWidth, FHeight, DeltaX, DeltaY);
  TPoint old = FImagePosition;
  HDC screen = GetDC(nullptr);
  // The strips are in old-place coordinates. They go back to the screen before ScrollBack
  // overwrites their saved pixels.
  for (const TRect& strip : {r.DrawRect1, r.DrawRect2})
    if (!strip.IsEmpty())
      BitBlt(screen, old.x + strip.Left, old.y + strip.Top, strip.Width(), strip.Height(), FBack.DC, strip.Left,
             strip.Top, SRCCOPY);
  // The saved overlap moves to where it lies in the new place.
  ScrollBack(DeltaX, DeltaY);
  // Newly covered strips are read after the scroll, at the screen points the old place plus the
  // strip names, and land in the back bitmap shifted into new-place coordinates.
  for (const TRect& strip : {r.SampleRect1, r.SampleRect2})
    if (!strip.IsEmpty())
      BitBlt(FBack.DC, strip.Left - DeltaX, strip.Top - DeltaY, strip.Width(), strip.Height(), screen,
             old.x + strip.Left, old.y + strip.Top, SRCCOPY);
  ReleaseDC(nullptr, screen);
  FImagePosition.x += DeltaX;
  FImagePosition.y += DeltaY;
}

bool TLTDragImage::WillMove(TPoint P) const
{
  if (!Visible())
    return false;
  // Same movement rule as DragTo, without moving anything.
  int dx = MoveRestriction == dmrVerticalOnly ? 0 : P.x - FLastPosition.x;
  int dy = MoveRestriction == dmrHorizontalOnly ? 0 : P.y - FLastPosition.y;
  return dx != 0 || dy != 0;
}

bool TLTDragImage::DragTo(TPoint P, bool ForceRepaint)
{
  // The picture follows the pointer: it moves by the pointer's step.
  int dx = MoveRestriction == dmrVerticalOnly ? 0 : P.x - FLastPosition.x;
  int dy = MoveRestriction == dmrHorizontalOnly ? 0 : P.y - FLastPosition.y;
  if (dx == 0 && dy == 0 && !ForceRepaint)
    return false;
  if (Visible()) {
    // A step as large as the picture leaves no overlap for MoveOverlapping to reuse.
    if (ForceRepaint || std::abs(dx) >= FWidth || std::abs(dy) >= FHeight) {
      // No overlap (or a repaint asked for): the old place gets its screen
      // back whole, the new place is taken whole.
      RestoreScreen();
      // The tree repaints first, so the captured screen shows its current state.
      if (ForceRepaint && FOwner && FOwner->HandleAllocated())
        UpdateWindow(FOwner->Handle());
      FImagePosition.x += dx;
      FImagePosition.y += dy;
      CaptureScreen();
    } else {
      MoveOverlapping(dx, dy);
    }
    DrawOnScreen();
  } else {
    // While hidden only the place is tracked; the next show captures there.
    FImagePosition.x += dx;
    FImagePosition.y += dy;
  }
  FLastPosition = P;
  // True whenever the picture moved or was repainted.
  return true;
}

TRect TLTDragImage::GetDragImageRect() const
{
  if (!Visible())
    return TRect();
  return TRect(FImagePosition.x, FImagePosition.y, FImagePosition.x + FWidth, FImagePosition.y + FHeight);
}

void TLTDragImage::RecaptureBackground(TBaseLazyTree* Tree, TRect R, HRGN VisibleRegion, bool UpdateNow,
                                       bool NonClient)
{
  if (!Visible() || !Tree || !Tree->HandleAllocated())
    return;
  TPoint origin(0, 0);
  ClientToScreen(Tree->Handle(), &origin);
  // R is given in tree client coordinates and is moved to screen coordinates to meet the picture.
  TRect screenR(R.Left + origin.x, R.Top + origin.y, R.Right + origin.x, R.Bottom + origin.y);
  TRect picture = GetDragImageRect();
  TRect part;
  if (!IntersectRect(&part, &screenR, &picture))
    return;
  int saved = SaveDC(FBack.DC);
  if (VisibleRegion) {
    // The region is shifted into back-bitmap coordinates just long enough for the clip to take its
    // copy, then shifted back, so the caller's region is left as it was.
    OffsetRgn(VisibleRegion, origin.x - FImagePosition.x, origin.y - FImagePosition.y);
    SelectClipRgn(FBack.DC, VisibleRegion);
    OffsetRgn(VisibleRegion, FImagePosition.x - origin.x, FImagePosition.y - origin.y);
  }
  // Only the part of R that the picture covers is painted into the kept screen.
  IntersectClipRect(FBack.DC, part.Left - FImagePosition.x, part.Top - FImagePosition.y,
                    part.Right - FImagePosition.x, part.Bottom - FImagePosition.y);
  // The client part: the tree paints itself into the kept screen, with
  // everything a paint shows (column colours included).
  SetWindowOrgEx(FBack.DC, FImagePosition.x - origin.x, FImagePosition.y - origin.y, nullptr);
  {
    TCanvas canvas;
    canvas.SetHandle(FBack.DC);
    TRect client = Tree->ClientRect();
    TRect content(-Tree->OffsetX(), -Tree->OffsetY(), client.Right - Tree->OffsetX(), client.Bottom - Tree->OffsetY());
    Tree->PaintTreeArea(&canvas, content, TPoint(0, 0),
                        ppBackground | ppColumnColor | ppFocusRect | ppSelection | ppDropMark | ppGridLines);
    canvas.SetHandle(nullptr);
  }
  if (NonClient) {
    TRect window;
    GetWindowRect(Tree->Handle(), &window);
    SetWindowOrgEx(FBack.DC, FImagePosition.x - window.Left, FImagePosition.y - window.Top, nullptr);
    // The frame is printed with the window's origin, so it lands where it shows on screen.
    SendMessage(Tree->Handle(), WM_PRINT, WPARAM(FBack.DC), PRF_NONCLIENT);
  }
  RestoreDC(FBack.DC, saved);
  // The picture is mixed again over the renewed background and shown at once.
  if (UpdateNow) {
    GdiFlush();
    DrawOnScreen();
  }
}

void TLTDragImage::EndDrag()
{
  // The screen is given back before the bitmaps go.
  HideDragImage();
  FPrepared = false;
  FCapturePending = false;
  FUseShellImage = false;
  FreeDib(FDrag);
  FreeDib(FBlend);
  FreeDib(FBack);
}
