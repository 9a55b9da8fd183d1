/*
 * Small helpers for the tree: an in-place quicksort of pointers by address, rectangle
 * normalisation, colour conversion, GDI fills and bitmaps, and the rectangle split that moving a
 * drag image needs. Each function stands alone and keeps no state between calls.
 */
#include "controls/vtree/LazyTreeUtils.h"

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <utility>

#include "platform/win/gdi/SysColors.h"
#include "platform/win/gdi/gdi.h"

void SortPointers(void** A, std::ptrdiff_t L, std::ptrdiff_t R)
{
  // Hoare partition around the middle element; recursion on the left part,
  // iteration on the right one.
  while (L < R) {
    std::ptrdiff_t i = L, j = R;
    // The pivot is compared by value, so the scans stop at it or at an equal element and never run
    // past the range.
    auto pivot = reinterpret_cast<std::uintptr_t>(A[(L + R) / 2]);
    while (i <= j) {
      while (reinterpret_cast<std::uintptr_t>(A[i]) < pivot)
        ++i;
      while (reinterpret_cast<std::uintptr_t>(A[j]) > pivot)
        --j;
      if (i <= j) {
        std::swap(A[i], A[j]);
        ++i;
        --j;
      }
    }
    if (L < j)
      SortPointers(A, L, j);
    // After the partition, [L, j] holds values no greater than the pivot and [i, R] values no
    // smaller, so the loop goes on with the right part.
    L = i;
  }
}

TRect NormalizeRect(const TRect& S)
{
  TRect r = S;
  if (r.Left > r.Right)
    std::swap(r.Left, r.Right);
  if (r.Top > r.Bottom)
    std::swap(r.Top, r.Bottom);
  return r;
}

std::uint32_t PlatformColorOf(TColor Color)
{
  if (Color == clNone)
    return 0xFFFFFFFF;
  if (Color == clDefault)
    return 0xFF000000;
  return ColorToRGB(Color);
}

void FillSolid(HDC DC, const TRect& R, TColor Color)
{
  // The brush is made and freed on each call, so no GDI object outlives the fill.
  HBRUSH brush = CreateSolidBrush(ColorToRGB(Color));
  FillRect(DC, &R, brush);
  DeleteObject(brush);
}

HBITMAP NewTopDownBitmap(int Width, int Height, std::uint32_t** Bits)
{
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = Width;
  // A negative height makes the DIB top-down: row 0 of the pixel memory is the top row.
  info.bmiHeader.biHeight = -Height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  // On failure the handle is null and *Bits is set to null.
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (Bits)
    *Bits = static_cast<std::uint32_t*>(bits);
  return bitmap;
}

HBITMAP CopyOfBitmap(HBITMAP Source)
{
  BITMAP info{};
  if (!Source || !GetObject(Source, sizeof(info), &info) || info.bmWidth < 1 || info.bmHeight == 0)
    return nullptr;
  // A top-down source has a negative bmHeight, so its absolute value is the height.
  const int w = info.bmWidth, h = std::abs(int(info.bmHeight));
  HBITMAP copy = NewTopDownBitmap(w, h);
  if (!copy)
    return nullptr;
  HDC source = CreateCompatibleDC(nullptr), target = CreateCompatibleDC(nullptr);
  HGDIOBJ oldSource = SelectObject(source, Source), oldTarget = SelectObject(target, copy);
  BitBlt(target, 0, 0, w, h, source, 0, 0, SRCCOPY);
  // The original bitmaps go back into the DCs before they are deleted, so neither bitmap stays
  // selected.
  SelectObject(source, oldSource);
  SelectObject(target, oldTarget);
  DeleteDC(source);
  DeleteDC(target);
  return copy;
}

TDragImageRects SplitDragImageRects(int Width, int Height, int DeltaX, int DeltaY)
{
  TDragImageRects r;
  r.ClipRect = TRect(0, 0, Width, Height);
  // Example: Width 100, Height 50, DeltaX 10, DeltaY -5 gives ScrollRect (10,0,100,45), DrawRect1
  // (0,0,10,50), SampleRect1 (100,-5,110,45), DrawRect2 (10,45,100,50) and SampleRect2
  // (10,-5,100,0).
  r.ScrollRect = TRect(std::max(0, DeltaX), std::max(0, DeltaY), std::min(Width, Width + DeltaX),
                       std::min(Height, Height + DeltaY));
  // Horizontal strips leave out the columns that the vertical strips take.
  int oldLeft = std::max(0, DeltaX), oldRight = std::min(Width, Width + DeltaX);
  if (DeltaX > 0) {
    r.DrawRect1 = TRect(0, 0, DeltaX, Height);
    r.SampleRect1 = TRect(Width, DeltaY, Width + DeltaX, Height + DeltaY);
  } else if (DeltaX < 0) {
    r.DrawRect1 = TRect(Width + DeltaX, 0, Width, Height);
    r.SampleRect1 = TRect(DeltaX, DeltaY, 0, Height + DeltaY);
  }
  if (DeltaY > 0) {
    r.DrawRect2 = TRect(oldLeft, 0, oldRight, DeltaY);
    r.SampleRect2 = TRect(oldLeft, Height, oldRight, Height + DeltaY);
  } else if (DeltaY < 0) {
    r.DrawRect2 = TRect(oldLeft, Height + DeltaY, oldRight, Height);
    r.SampleRect2 = TRect(oldLeft, DeltaY, oldRight, 0);
  }
  return r;
}
