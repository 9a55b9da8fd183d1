// A bitmap drawn through a device-independent copy of its pixels, whole or
// through its mask.
#include <cstdint>
#include <memory>
#include <vector>

#include "controls/html/images/DisplayState.h"
#include "controls/html/images/ImageDrawing.h"
#include "controls/html/paint/DrawingHelpers.h"
#include "controls/html/text/AllocRec.h"
#include "platform/base/Exception.h"
#include "platform/classes/graphics/Bitmap.h"
#include "platform/classes/graphics/Canvas.h"
#include "platform/classes/graphics/Colors.h"
#include "platform/win/gdi/gdi.h"

void DrawBitmapThroughCopy(HDC DC, int X, int Y, TBitmap* Bitmap, int W, int H)
{
  if (!Bitmap || Bitmap->Empty() || W <= 0 || H <= 0)
    return;
  const int BW = Bitmap->Width(), BH = Bitmap->Height();
  BITMAPINFO Info{};
  Info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  Info.bmiHeader.biWidth = BW;
  Info.bmiHeader.biHeight = -BH;
  Info.bmiHeader.biPlanes = 1;
  Info.bmiHeader.biBitCount = 32;
  Info.bmiHeader.biCompression = BI_RGB;
  try {
    AllocRec Pixels(std::size_t(BW) * std::size_t(BH) * 4);
    if (!GetDIBits(Bitmap->Canvas()->Handle(), Bitmap->Handle(), 0, UINT(BH), Pixels.Ptr(), &Info, DIB_RGB_COLORS))
      return;  // nothing to copy: the picture is left out
    // On a palette display the copy lands in the viewer's shared palette.
    HPALETTE Palette = ColorBits() <= 8 ? ThePalette() : nullptr;
    HPALETTE OldPalette = Palette ? SelectPalette(DC, Palette, FALSE) : nullptr;
    if (Palette)
      RealizePalette(DC);
    const int OldMode = SetStretchBltMode(DC, COLORONCOLOR);
    StretchDIBits(DC, X, Y, W, H, 0, 0, BW, BH, Pixels.Ptr(), &Info, DIB_RGB_COLORS, SRCCOPY);
    SetStretchBltMode(DC, OldMode);
    if (Palette)
      SelectPalette(DC, OldPalette, FALSE);
  } catch (const Exception&) {
    // No room for the copy: the picture is left out, the page still paints.
  }
}


namespace {

// Rows [Top, Top + Rows) of Source as a picture of their own, in Format.
std::unique_ptr<TBitmap> RowsOf(TBitmap* Source, int Top, int Rows, TPixelFormat Format)
{
  auto Part = std::make_unique<TBitmap>();
  Part->SetPixelFormat(Format);
  Part->SetSize(Source->Width(), Rows);
  BitBlt(Part->Canvas()->Handle(), 0, 0, Source->Width(), Rows, Source->Canvas()->Handle(), 0, Top, SRCCOPY);
  return Part;
}

}  // namespace

void DrawMaskedBitmapThroughCopy(HDC DC, int X, int Y, TBitmap* Bitmap, TBitmap* Mask, int TopRow, int Rows, int W,
                                 int H)
{
  if (!Bitmap || !Mask || Bitmap->Empty() || Mask->Empty() || W <= 0 || H <= 0 || Rows <= 0 || TopRow < 0 ||
      TopRow + Rows > Bitmap->Height() || TopRow + Rows > Mask->Height())
    return;
  const int BW = Bitmap->Width();
  // The picture is changed below: it is always a copy, of the rows asked for.
  std::unique_ptr<TBitmap> Picture = RowsOf(Bitmap, TopRow, Rows, pf24bit);
  std::unique_ptr<TBitmap> Shape = Rows == Mask->Height() ? nullptr : RowsOf(Mask, TopRow, Rows, pf1bit);
  TBitmap* Holes = Shape ? Shape.get() : Mask;
  // Transparent pixels of the picture turn white, so that a stretch that
  // blends neighbours brings no stray colour into the opaque ones.
  HDC PictureDC = Picture->Canvas()->Handle();
  const COLORREF OldBk = SetBkColor(PictureDC, RGB(255, 255, 255));
  const COLORREF OldText = SetTextColor(PictureDC, RGB(0, 0, 0));
  BitBlt(PictureDC, 0, 0, BW, Rows, Holes->Canvas()->Handle(), 0, 0, SRCPAINT);
  SetBkColor(PictureDC, OldBk);
  SetTextColor(PictureDC, OldText);
  // The opaque pixels, as a region where the picture lands on the device.
  TPoint Corners[2] = {{X, Y}, {X + W, Y + H}};
  LPtoDP(DC, Corners, 2);
  XFORM Place{};
  Place.eM11 = float(Corners[1].x - Corners[0].x) / float(BW);
  Place.eM22 = float(Corners[1].y - Corners[0].y) / float(Rows);
  Place.eDx = float(Corners[0].x);
  Place.eDy = float(Corners[0].y);
  HRGN Opaque = BitmapToRegion(Holes, &Place, clWhite);
  if (!Opaque)
    return;  // nothing is opaque
  HRGN Saved = CreateRectRgn(0, 0, 0, 0);
  const bool HadClip = GetClipRgn(DC, Saved) == 1;
  ExtSelectClipRgn(DC, Opaque, RGN_AND);
  DrawBitmapThroughCopy(DC, X, Y, Picture.get(), W, H);
  SelectClipRgn(DC, HadClip ? Saved : nullptr);
  DeleteObject(Saved);
  DeleteObject(Opaque);
}
