// The document's background picture as the paint panel tiles it. A picture
// one pixel wide (or high) repeated along that axis is widened to 100 pixels
// (the area's size when smaller) once, so that a paint draws a few wide tiles
// instead of one per pixel column (row); every column of such a picture is
// alike, so the page looks the same. A 1 by 1 picture is left alone: it is
// stretched over the whole covered area as it is drawn.
#pragma once

#include <memory>

class TBitmap;

class TWidenedBackground {
public:
  TWidenedBackground();
  ~TWidenedBackground();
  TWidenedBackground(const TWidenedBackground&) = delete;
  TWidenedBackground& operator=(const TWidenedBackground&) = delete;

  // Replaces Image and Mask (the mask may be null) by the pictures to tile
  // when they are worth widening, over an area of AW by AH that the picture
  // repeats over along X and/or Y. The widened pictures are kept for the
  // next paint until Forget.
  void Choose(TBitmap*& Image, TBitmap*& Mask, bool RepeatX, bool RepeatY, int AW, int AH);
  // The viewer lets go of its background picture: the copies go with it.
  void Forget();

private:
  const TBitmap* FSource = nullptr;
  const TBitmap* FSourceMask = nullptr;
  int FWidth = 0, FHeight = 0;
  std::unique_ptr<TBitmap> FImage, FMask;
};
