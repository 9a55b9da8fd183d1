/*
 * Reduces 24-bit bitmaps to 8-bit palettised ones for palette displays. A palette is chosen first:
 * the default 20-entry one, a 216-colour cube, a quantised one that keeps the system colours at
 * both ends, or a copy of the display palette. A colour lookup over that palette and a dither
 * engine then turn each source row into palette indices. DitherForPaletteDisplay picks the mode
 * from the display depth and always uses Floyd-Steinberg.
 */
#include "controls/html/images/HtmlDither.h"

#include <memory>
#include <vector>

#include "controls/html/images/BitmapHelpers.h"
#include "controls/html/images/ColorLookup.h"
#include "controls/html/images/ColorQuantizer.h"
#include "controls/html/images/DIBAccess.h"
#include "controls/html/images/DisplayState.h"
#include "controls/html/images/DitherEngine.h"
#include "platform/win/gdi/gdi.h"

// Six levels per channel in steps of 51 (0, 51, ..., 255) give 216 entries, with red varying
// slowest, so colour (i, j, k) lands at index 36*i + 6*j + k: for example (1, 2, 3) lands at 51.
HPALETTE BuildCubePalette()
{
  std::vector<PALETTEENTRY> entries;
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j)
      for (int k = 0; k < 6; ++k)
        entries.push_back(PALETTEENTRY{BYTE(i * 51), BYTE(j * 51), BYTE(k * 51), 0});
  return PaletteFromEntries(entries.data(), int(entries.size()));
}

HPALETTE QuantizeToPalette(TBitmap* Bitmap, int Colors, int ColorBits, bool WithSystemColors)
{
  TDIBReader reader(Bitmap, pf24bit);
  // With system colours, 20 slots are kept back for them, so Colors 256 leaves 236 for the
  // quantiser; the quantiser is always asked for at least one.
  const int quantised = WithSystemColors ? Colors - 20 : Colors;
  TColorQuantizer quantizer(quantised < 1 ? 1 : quantised, ColorBits);
  quantizer.AccumulateImage(&reader, Bitmap->Width(), Bitmap->Height());
  std::vector<PALETTEENTRY> colors = quantizer.FillColorTable();
  std::vector<PALETTEENTRY> entries;
  if (WithSystemColors) {
    // Entries past the tree's leaves are black.
    const std::vector<PALETTEENTRY> system = DefaultPaletteEntries();
    entries.assign(256, PALETTEENTRY{0, 0, 0, 0});
    // The first ten default entries fill slots 0-9 and the last ten fill slots 246-255, with the
    // quantised colours between them at 10-245.
    for (int i = 0; i < 10; ++i) {
      entries[std::size_t(i)] = system[std::size_t(i)];
      entries[std::size_t(246 + i)] = system[std::size_t(10 + i)];
    }
    for (std::size_t i = 0; i < colors.size() && i < 236; ++i)
      entries[10 + i] = colors[i];
  } else {
    // Without system colours the table is cut, or padded with black, to Colors clamped to 1..256,
    // even when the quantiser gave fewer.
    colors.resize(std::size_t(Colors < 1 ? 1 : Colors > 256 ? 256 : Colors), PALETTEENTRY{0, 0, 0, 0});
    entries = colors;
  }
  return PaletteFromEntries(entries.data(), int(entries.size()));
}

TBitmap* ReduceBitmapColors(TBitmap* Bitmap, TColorReductionMode Mode, TDitherMode Dither)
{
  auto result = std::make_unique<TBitmap>();
  if (Mode == rmNone) {
    result->Assign(Bitmap);
    result->SetPixelFormat(pf24bit);
    return result.release();
  }
  result->SetPixelFormat(pf8bit);
  result->SetSize(Bitmap->Width(), Bitmap->Height());
  TDIBReader reader(Bitmap, pf24bit);

  HPALETTE palette = nullptr;
  switch (Mode) {
  case rmWindows20: {
    const std::vector<PALETTEENTRY> entries = DefaultPaletteEntries();
    palette = PaletteFromEntries(entries.data(), int(entries.size()));
    break;
  }
  case rmWebSafe:
    palette = BuildCubePalette();
    break;
  case rmQuantize:
    palette = QuantizeToPalette(Bitmap, 256, 8, true);
    break;
  // rmDisplay and any other mode use a copy of the display palette, so the bitmap can own it.
  default:
    palette = CopyPalette(ThePalette());
    break;
  }
  // The bitmap owns the palette from here, also when something fails below.
  result->SetPalette(palette);

  std::unique_ptr<TColorLookup> lookup;
  if (Mode == rmWebSafe)
    lookup = std::make_unique<TWebSafeColorLookup>();
  else
    lookup = std::make_unique<TFastColorLookup>(palette);
  // With an empty lookup there is nothing to map to, and the bitmap comes back with its palette
  // but with its pixels unwritten.
  if (lookup->Colors() == 0)
    return result.release();

  const int width = Bitmap->Width(), height = Bitmap->Height();
  std::unique_ptr<TDitherEngine> engine;
  if (Dither == dmFloydSteinberg)
    engine = std::make_unique<TFloydSteinbergEngine>(width, lookup.get());
  else
    engine = std::make_unique<TDitherEngine>(width, lookup.get());
  {
    TDIBWriter writer(result.get(), pf8bit);
    for (int y = 0; y < height; ++y) {
      const auto* src = static_cast<const BYTE*>(reader.RowPointer(y));
      auto* dst = static_cast<BYTE*>(writer.RowPointer(y));
      // The row ends once the engine's column leaves 0..width-1. Source rows are stored blue,
      // green, red, hence the reversed offsets.
      while (engine->Column() >= 0 && engine->Column() < width) {
        const int x = engine->Column();
        BYTE r, g, b;
        dst[x] = BYTE(engine->DitherPixel(src[3 * x + 2], src[3 * x + 1], src[3 * x], r, g, b));
      }
      engine->NextRow();
    }
    writer.Finish();
  }
  return result.release();
}

TBitmap* DitherForPaletteDisplay(TGraphic* Graphic)
{
  auto* bitmap = dynamic_cast<TBitmap*>(Graphic);
  if (!bitmap || bitmap->Empty())
    return nullptr;
  if (bitmap->PixelFormat() == pfDevice) {
    auto copy = std::make_unique<TBitmap>();
    copy->Assign(bitmap);
    return copy.release();
  }
  // Below 8 bits per pixel the 20 default colours are used, otherwise the display palette.
  return ReduceBitmapColors(bitmap, ColorBits() < 8 ? rmWindows20 : rmDisplay, dmFloydSteinberg);
}
