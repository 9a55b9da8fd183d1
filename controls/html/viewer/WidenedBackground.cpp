/*
 * Keeps a widened copy of a one-pixel-wide or one-pixel-high background picture, and its mask, for
 * the paint panel to tile. Choose rebuilds the copy only when the source picture, the mask or the
 * target size changes, and otherwise hands back the cached bitmaps. Forget drops the copies.
 */
#include "controls/html/viewer/WidenedBackground.h"

#include <algorithm>

#include "controls/html/images/ImageDrawing.h"
#include "platform/classes/graphics/Bitmap.h"

TWidenedBackground::TWidenedBackground() = default;
TWidenedBackground::~TWidenedBackground() = default;

void TWidenedBackground::Choose(TBitmap*& Image, TBitmap*& Mask, bool RepeatX, bool RepeatY, int AW, int AH)
{
  if (!Image)
    return;
  const int W = Image->Width(), H = Image->Height();
  if (W == 1 && H == 1)
    return;
  // Widened only along an axis that repeats: a single column placed once
  // stays one column.
  const int Width = W == 1 && RepeatX ? std::clamp(AW, 1, 100) : W;
  // For example, a 1 by 40 picture repeated along X over an area 800 wide becomes 100 by 40; over
  // an area 30 wide it becomes 30 by 40.
  const int Height = H == 1 && RepeatY ? std::clamp(AH, 1, 100) : H;
  if (Width == W && Height == H)
    return;
  // The cache holds only for the same source, mask and size; any difference rebuilds it.
  if (!FImage || FSource != Image || FSourceMask != Mask || FWidth != Width || FHeight != Height) {
    Forget();
    std::unique_ptr<TBitmap> Wide(WidenThinImage(Image, Width, Height));
    std::unique_ptr<TBitmap> WideMask(Mask ? WidenThinImage(Mask, Width, Height) : nullptr);
    // If the copy fails, the cache stays empty and the caller keeps its own pointers, so the thin
    // picture is tiled as it is.
    if (Wide->Width() != Width || Wide->Height() != Height || (WideMask && WideMask->Empty()))
      return;  // no room for the copy: tiled as it is
    FImage = std::move(Wide);
    FMask = std::move(WideMask);
    FSource = Image;
    FSourceMask = Mask;
    FWidth = Width;
    FHeight = Height;
  }
  Image = FImage.get();
  Mask = FMask.get();
}

void TWidenedBackground::Forget()
{
  FImage.reset();
  FMask.reset();
  FSource = FSourceMask = nullptr;
  FWidth = FHeight = 0;
}
