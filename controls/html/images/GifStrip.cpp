// TGif::BuildStrips: every frame composed over the ones before it, side by
// side in as many bitmaps as they need.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "controls/html/images/BitmapHelpers.h"
#include "controls/html/images/Gif.h"
#include "controls/html/images/GifErrors.h"
#include "platform/classes/graphics/Bitmap.h"

namespace {

std::unique_ptr<TBitmap> NewBitmap(int Width, int Height, int BitCount)
{
  HBITMAP handle = CreateTopDownDIB(Width, Height, BitCount);
  if (!handle)
    RaiseGifError(geInvalidBitmap);
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetHandle(handle);
  return bitmap;
}

// One cell of a strip: the screen's rows of blue, green, red.
struct TCell {
  std::uint8_t* Bits = nullptr;
  std::size_t Stride = 0;
  std::uint8_t* Row(int Y) const { return Bits + std::size_t(Y) * Stride; }
};

// What a frame of disposal 3 covered before it was drawn.
struct TSavedRect {
  std::vector<std::uint8_t> Color;  // blue, green, red, row by row
  std::vector<std::uint8_t> Clear;  // 1 where transparent (masked strips only)
};

}  // namespace

std::vector<TGif::TStrip> TGif::BuildStrips() const
{
  const int w = FScreenWidth, h = FScreenHeight, n = ImageCount();
  if (n == 0)
    RaiseGifError(geNoImage);
  // An empty screen has nothing to compose: no strip (the drawing layer
  // makes no bitmap 0 pixels wide or high).
  if (w <= 0 || h <= 0)
    return {};
  const bool masked = AnyTransparent();
  const std::size_t cellWidth = std::size_t(w);
  const int perStrip = FramesPerStrip();

  // Restore-to-background without a mask paints the background colour (the
  // global table's entry), since nothing could show through.
  std::uint32_t background = 0;
  if (FGlobalTable >= 0 && FBackgroundIndex < 256)
    background = FTables[std::size_t(FGlobalTable)].Entries[FBackgroundIndex];
  const std::uint8_t bgBlue = std::uint8_t(background >> 16), bgGreen = std::uint8_t(background >> 8),
                     bgRed = std::uint8_t(background);

  std::vector<TStrip> strips;
  std::uint8_t* stripBits = nullptr;
  std::uint8_t* maskBits = nullptr;
  std::size_t stripStride = 0, maskStride = 0;

  // The picture as it stands lives in the cell of the last frame drawn (the
  // strips are that picture anyway); only which pixels are transparent is
  // kept apart, and only when there is a mask.
  std::vector<std::uint8_t> clear(masked ? cellWidth * std::size_t(h) : 0, 1);
  TCell previous;
  TSavedRect saved;

  for (int k = 0; k < n; ++k) {
    const int c = k % perStrip;  // the cell of frame k in its strip
    if (c == 0) {
      const int across = w * std::min(perStrip, n - k);
      TStrip& strip = strips.emplace_back();
      strip.Bitmap = NewBitmap(across, h, 24);
      stripBits = static_cast<std::uint8_t*>(strip.Bitmap->ScanLine(0));
      stripStride = std::size_t(((across * 24 + 31) / 32) * 4);
      if (masked) {
        strip.Mask = NewBitmap(across, h, 1);
        maskBits = static_cast<std::uint8_t*>(strip.Mask->ScanLine(0));
        maskStride = std::size_t(((across + 31) / 32) * 4);
      }
    }
    const TCell cell{stripBits + std::size_t(c) * cellWidth * 3, stripStride};

    // The cell starts from what the frame before left: its picture, then its
    // disposal over its rectangle. Frame 0 starts black and transparent
    // (the new strip is black; `clear` starts transparent).
    if (k > 0) {
      for (int y = 0; y < h; ++y)
        std::memcpy(cell.Row(y), previous.Row(y), cellWidth * 3);
      const TImage& last = FImages[std::size_t(k - 1)];
      const int lx0 = last.Left, ly0 = last.Top;
      const int lx1 = std::min(w, lx0 + last.Width), ly1 = std::min(h, ly0 + last.Height);
      const int disposal = FrameDisposal(k - 1);
      if (disposal == 2) {
        for (int y = ly0; y < ly1; ++y)
          for (int x = lx0; x < lx1; ++x) {
            if (masked) {
              clear[std::size_t(y) * cellWidth + std::size_t(x)] = 1;
            } else {
              std::uint8_t* p = cell.Row(y) + std::size_t(x) * 3;
              p[0] = bgBlue;
              p[1] = bgGreen;
              p[2] = bgRed;
            }
          }
      } else if (disposal == 3 && lx1 > lx0 && ly1 > ly0) {
        const std::size_t rw = std::size_t(lx1 - lx0);
        for (int y = ly0; y < ly1; ++y) {
          const std::size_t r = std::size_t(y - ly0);
          std::memcpy(cell.Row(y) + std::size_t(lx0) * 3, saved.Color.data() + r * rw * 3, rw * 3);
          if (masked)
            std::memcpy(clear.data() + std::size_t(y) * cellWidth + std::size_t(lx0), saved.Clear.data() + r * rw,
                        rw);
        }
      }
    }

    const TImage& image = FImages[std::size_t(k)];
    const int transparent = FrameTransparentIndex(k);
    const std::uint32_t* colors = FTables[std::size_t(image.TableIndex)].Entries;
    // Clipped to the screen.
    const int x0 = image.Left, y0 = image.Top;
    const int x1 = std::min(w, x0 + image.Width), y1 = std::min(h, y0 + image.Height);
    if (FrameDisposal(k) == 3 && x1 > x0 && y1 > y0) {
      const std::size_t rw = std::size_t(x1 - x0);
      saved.Color.resize(rw * std::size_t(y1 - y0) * 3);
      saved.Clear.resize(masked ? rw * std::size_t(y1 - y0) : 0);
      for (int y = y0; y < y1; ++y) {
        const std::size_t r = std::size_t(y - y0);
        std::memcpy(saved.Color.data() + r * rw * 3, cell.Row(y) + std::size_t(x0) * 3, rw * 3);
        if (masked)
          std::memcpy(saved.Clear.data() + r * rw, clear.data() + std::size_t(y) * cellWidth + std::size_t(x0), rw);
      }
    }

    // A transparent pixel keeps what the cell holds (black and transparent
    // for frame 0).
    for (int y = y0; y < y1; ++y) {
      const std::uint8_t* src = image.Pixels.data() + std::size_t(y - y0) * image.Width;
      std::uint8_t* row = cell.Row(y);
      for (int x = x0; x < x1; ++x) {
        const int value = src[x - x0];
        if (value == transparent)
          continue;
        const std::uint32_t color = colors[value];
        std::uint8_t* p = row + std::size_t(x) * 3;
        p[0] = std::uint8_t(color >> 16);
        p[1] = std::uint8_t(color >> 8);
        p[2] = std::uint8_t(color);
        if (masked)
          clear[std::size_t(y) * cellWidth + std::size_t(x)] = 0;
      }
    }

    if (masked)
      for (int y = 0; y < h; ++y) {
        std::uint8_t* row = maskBits + std::size_t(y) * maskStride;
        const std::uint8_t* cleared = clear.data() + std::size_t(y) * cellWidth;
        for (int x = 0; x < w; ++x)
          if (cleared[x]) {
            const std::size_t bx = std::size_t(c) * cellWidth + std::size_t(x);
            row[bx >> 3] |= std::uint8_t(0x80 >> (bx & 7));
          }
      }
    previous = cell;
  }
  return strips;
}
