/*
 * Tests the layer that turns raw image bytes into bitmaps and masks ready for display. It covers
 * format detection from the leading bytes, refusal of truncated, unsupported or oversized input,
 * transparency handling per format and conversion to the display's colour depth. It also covers
 * the helpers that widen thin images, build regions from bitmaps and print through a mask. Inputs
 * are built in memory (palette PNGs, 1-bit BMPs, a JPEG with a rewritten frame header) or read
 * from the test corpus, then passed through Decode. The fixture's TearDown restores the
 * full-colour display, because one test switches to an 8-bit display.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ImageTestSupport.h"
#include "controls/html/images/BitmapHelpers.h"
#include "controls/html/images/ByteViewStream.h"
#include "controls/html/images/DisplayState.h"
#include "controls/html/images/ImageDrawing.h"
#include "controls/html/images/ImageLoading.h"
#include "platform/base/MemoryStream.h"
#include "platform/classes/graphics/Bitmap.h"
#include "platform/classes/graphics/Colors.h"
#include "platform/classes/graphics/Brush.h"
#include "platform/classes/graphics/Canvas.h"
#include "platform/win/gdi/gdi.h"

using namespace image_test;

namespace {

// Owns what one decode produced; Kind holds the transparency kind the decoder settled on, which
// can differ from the one asked for (a JPEG asked for LLCorner comes back NotTransp).
struct TLoaded {
  std::unique_ptr<TBitmap> Bitmap;
  std::unique_ptr<TBitmap> Mask;
  TTransparency Kind;
};

// Copies the bytes into a memory stream and runs the real decoder on it, taking ownership of the
// returned bitmap and of any mask stored through the out parameter; either pointer stays null when
// nothing is produced.
TLoaded Decode(const TBytes& Data, TTransparency Kind)
{
  TMemoryStream stream;
  // An empty input reaches the decoder as a zero-length stream instead of writing from an empty
  // vector's buffer.
  if (!Data.empty())
    stream.WriteBuffer(Data.data(), Integer(Data.size()));
  TBitmap* mask = nullptr;
  TLoaded out;
  out.Kind = Kind;
  out.Bitmap.reset(DecodeImageStream(&stream, out.Kind, mask));
  out.Mask.reset(mask);
  return out;
}

// A palette PNG, 4 x 1, pixels of entries 0 to 3; entry 3 fully transparent,
// entry 1 half.
TBytes KeyPng(const TBytes& Trns = {255, 128, 255, 0})
{
  // PLTE holds four RGB triples, the last being (1,2,3); the row is filter byte 0 followed by
  // indices 0, 1, 2, 3, so the last pixel uses the entry whose tRNS alpha is 0.
  return SimplePng(4, 1, 8, 3, TBytes{0, 0, 1, 2, 3},
                   {Chunk("PLTE", TBytes{10, 20, 30, 40, 50, 60, 70, 80, 90, 1, 2, 3}), Chunk("tRNS", Trns)});
}

// Appends the low Bytes bytes of V, least significant first, as BMP headers store them: 40 with
// Bytes 4 gives 28 00 00 00.
void PutLE(TBytes& Out, std::uint32_t V, int Bytes)
{
  for (int i = 0; i < Bytes; ++i)
    Out.push_back(std::uint8_t(V >> (8 * i)));
}

// A whole 1-bit BMP file, every pixel black.
TBytes BlackBmp(std::uint32_t Width, std::uint32_t Height)
{
  // Each 1-bit row is padded to a multiple of four bytes: width 64 gives (64 + 31) / 32 * 4 = 8,
  // width 5793 gives 728. The pixels start after the 14-byte file header, the 40-byte info header
  // and two 4-byte colours, at 62.
  const std::uint32_t stride = (Width + 31) / 32 * 4, offset = 14 + 40 + 8;
  TBytes out = {'B', 'M'};
  PutLE(out, offset + stride * Height, 4);  // file size
  PutLE(out, 0, 4);                         // reserved
  PutLE(out, offset, 4);                    // where the pixels start
  PutLE(out, 40, 4);                        // info header size
  PutLE(out, Width, 4);                     // width
  PutLE(out, Height, 4);                    // height, positive: rows bottom-up
  PutLE(out, 1, 2);                         // planes
  PutLE(out, 1, 2);                         // bits per pixel
  out.resize(out.size() + 24, 0);           // no compression, sizes, resolutions, colour counts
  PutLE(out, 0x000000, 4);                  // colour 0: black
  PutLE(out, 0xFFFFFF, 4);                  // colour 1: white
  // Every pixel bit is 0, which selects colour 0, so the picture is black; at 32768 x 1025 this is
  // 4096 bytes a row, about 4 MB.
  out.resize(out.size() + std::size_t(stride) * Height, 0);
  return out;
}

// A small JPEG whose frame header claims another size (the data then ends
// early, which the decoder shrugs off as a warning).
TBytes JpegClaiming(std::uint16_t Width, std::uint16_t Height)
{
  TBytes data = ReadFile(CorpusFile("smileys/smiley03.jpg"));
  // Looks for the first baseline (C0) or progressive (C2) start-of-frame marker; i + 9 < size
  // keeps every byte up to i + 8 in range.
  for (std::size_t i = 0; i + 9 < data.size(); ++i)
    if (data[i] == 0xFF && (data[i + 1] == 0xC0 || data[i + 1] == 0xC2)) {
      // Marker, length (2), precision (1), height (2), width (2).
      data[i + 5] = std::uint8_t(Height >> 8);
      data[i + 6] = std::uint8_t(Height);
      data[i + 7] = std::uint8_t(Width >> 8);
      data[i + 8] = std::uint8_t(Width);
      return data;
    }
  // Reached only if the corpus JPEG has no such marker; the unchanged bytes are returned so the
  // caller's checks still run, with the test marked failed.
  ADD_FAILURE() << "no frame header";
  return data;
}

class ImagesLoadingTest : public ::testing::Test {
protected:
  // Undoes SetLowColorDisplay(true) and measures again, so later tests see the normal depth even
  // after a failed assertion.
  void TearDown() override
  {
    SetLowColorDisplay(false);
    MeasureDisplay();
  }
};

}  // namespace

TEST_F(ImagesLoadingTest, ImageKindFromTheFirstBytes)
{
  struct Case {
    TBytes Bytes;
    TImageKind Kind;
  } cases[] = {
      {{'B', 'M', 0}, TImageKind::Bmp},        {{'G', 'I', 'F', '8', '7'}, TImageKind::Gif87a},
      {{'G', 'I', 'F', '8', '9'}, TImageKind::Gif89a}, {{0x89, 'P', 'N', 'G'}, TImageKind::Png},
      {{0xFF, 0xD8, 0xFF}, TImageKind::Jpeg},  {{'G', 'I', 'F', '7'}, TImageKind::Unknown},
      {{'B'}, TImageKind::Unknown},
  };
  // Two bytes suffice for BMP and three for JPEG, while GIF needs its version digits: "GIF7" and a
  // lone "B" are Unknown.
  for (const Case& c : cases)
    EXPECT_EQ(ImageKind(c.Bytes.data(), c.Bytes.size()), c.Kind);
}

TEST_F(ImagesLoadingTest, WhatGivesNoPicture)
{
  TBytes bmp = ReadFile(CorpusFile("bmp/bmp24.bmp"));
  ASSERT_GT(bmp.size(), 20u);
  // Nineteen bytes are fewer than the decoder examines, so no bitmap comes back.
  EXPECT_EQ(Decode(TBytes(bmp.begin(), bmp.begin() + 19), NotTransp).Bitmap, nullptr);
  // Twenty bytes are examined (and this truncated BMP fails cleanly).
  EXPECT_EQ(Decode(TBytes(bmp.begin(), bmp.begin() + 20), NotTransp).Bitmap, nullptr);
  // A whole, valid GIF from the corpus still yields no bitmap on this path.
  EXPECT_EQ(Decode(ReadFile(CorpusFile("smileys/smiley00.gif")), NotTransp).Bitmap, nullptr);
  const TBytes key = KeyPng();
  // Dropping the last 20 bytes breaks the PNG; with LLCorner asked for, the failure must leave no
  // mask behind either.
  TLoaded broken = Decode(TBytes(key.begin(), key.end() - 20), LLCorner);
  EXPECT_EQ(broken.Bitmap, nullptr);
  EXPECT_EQ(broken.Mask, nullptr);
  TBitmap* mask = nullptr;
  TTransparency kind = NotTransp;
  EXPECT_EQ(LoadImageFile("/nonexistent/x.png", kind, mask), nullptr);
}

TEST_F(ImagesLoadingTest, PicturesOverThirtyTwoMegapixelsAreRefusedFromTheirHeaders)
{
  // Whole, readable files just over the cap; a size that fits is the
  // control, so that a refusal is known to be the size's.
  struct Case {
    const char* Name;
    TBytes Data;
    bool Refused;
  } cases[] = {
      {"bmp 32768 x 1025", BlackBmp(32768, 1025), true},
      {"bmp 5793 x 5793", BlackBmp(5793, 5793), true},
      {"bmp 64 x 64", BlackBmp(64, 64), false},
      {"jpeg 8192 x 4097", JpegClaiming(8192, 4097), true},
      {"jpeg 64 x 64", JpegClaiming(64, 64), false},
  };
  // The cap is 32 << 20 = 33554432 pixels: 32768 x 1025 = 33587200, 5793 x 5793 = 33558849 and
  // 8192 x 4097 = 33562624 all exceed it slightly.
  for (const Case& c : cases) {
    TLoaded loaded = Decode(c.Data, LLCorner);
    EXPECT_EQ(loaded.Bitmap == nullptr, c.Refused) << c.Name;
  }
}

TEST_F(ImagesLoadingTest, JpegIsNeverTransparent)
{
  // Although LLCorner is requested, the decoder reports NotTransp, builds no mask and returns a
  // 24-bit bitmap.
  TLoaded jpeg = Decode(ReadFile(CorpusFile("smileys/smiley03.jpg")), LLCorner);
  ASSERT_NE(jpeg.Bitmap, nullptr);
  EXPECT_EQ(jpeg.Kind, NotTransp);
  EXPECT_EQ(jpeg.Mask, nullptr);
  EXPECT_EQ(jpeg.Bitmap->PixelFormat(), pf24bit);
}

TEST_F(ImagesLoadingTest, PalettePngKeyColour)
{
  // NotTransp is asked for, yet the palette entry of alpha 0 alone switches the kind to TPngKey
  // and produces a mask.
  TLoaded png = Decode(KeyPng(), NotTransp);
  ASSERT_NE(png.Bitmap, nullptr);
  EXPECT_EQ(png.Kind, TPngKey);
  ASSERT_NE(png.Mask, nullptr);
  // Key pixels black under a white mask; the half-transparent entry stays.
  EXPECT_EQ(Pixels(png.Bitmap.get()), (std::vector<std::uint32_t>{0x0A141E, 0x28323C, 0x46505A, 0x000000}));
  EXPECT_EQ(Pixels(png.Mask.get()), (std::vector<std::uint32_t>{0, 0, 0, 0xFFFFFF}));

  // FindPngKeyColor reads the raw bytes, reports the colour of the palette entry whose alpha is 0,
  // and leaves the stream where it started.
  const TBytes data = KeyPng();
  TByteViewStream stream(data.data(), data.size());
  stream.SetPosition(0);
  TColor key = 0;
  EXPECT_TRUE(FindPngKeyColor(&stream, key));
  EXPECT_EQ(key, TColor(RGB(1, 2, 3)));
  EXPECT_EQ(stream.Position(), 0);
  // A truncated file, and a transparent index past the palette, give no key.
  TByteViewStream cut(data.data(), 60);
  EXPECT_FALSE(FindPngKeyColor(&cut, key));
  EXPECT_EQ(cut.Position(), 0);
  // Five tRNS entries for a four-entry palette: the zero alpha belongs to index 4, which has no
  // colour.
  const TBytes beyond = KeyPng({255, 255, 255, 255, 0});
  TByteViewStream past(beyond.data(), beyond.size());
  EXPECT_FALSE(FindPngKeyColor(&past, key));
}

TEST_F(ImagesLoadingTest, AlphaPngBringsItsOwnMask)
{
  // Colour type 6, two pixels with alphas 0 and 255: the image's own alpha gives TGifMask, with
  // white over the transparent pixel.
  TLoaded png = Decode(SimplePng(2, 1, 8, 6, TBytes{0, 1, 2, 3, 0, 4, 5, 6, 255}), NotTransp);
  ASSERT_NE(png.Bitmap, nullptr);
  EXPECT_EQ(png.Kind, TGifMask);
  ASSERT_NE(png.Mask, nullptr);
  EXPECT_EQ(Pixels(png.Mask.get()), (std::vector<std::uint32_t>{0xFFFFFF, 0}));
}

TEST_F(ImagesLoadingTest, PreparedForTheDisplay)
{
  // 24 bits: a 24-bit BMP comes back as loaded, an 8-bit one as a screen bitmap.
  TLoaded deep = Decode(ReadFile(CorpusFile("bmp/bmp24.bmp")), NotTransp);
  ASSERT_NE(deep.Bitmap, nullptr);
  EXPECT_EQ(deep.Bitmap->PixelFormat(), pf24bit);
  // An 8-bit BMP on a 24-bit display becomes a device bitmap, and LLCorner gives it a mask.
  TLoaded palette = Decode(ReadFile(CorpusFile("bmp/bmp8.bmp")), LLCorner);
  ASSERT_NE(palette.Bitmap, nullptr);
  EXPECT_EQ(palette.Bitmap->PixelFormat(), pfDevice);
  ASSERT_NE(palette.Mask, nullptr);
  // A 1-bit colour picture keeps its colours in the screen bitmap.
  TLoaded bilevel = Decode(SimplePng(2, 1, 1, 3, TBytes{0, 0x40}, {Chunk("PLTE", TBytes{200, 0, 0, 0, 0, 200})}),
                           NotTransp);
  ASSERT_NE(bilevel.Bitmap, nullptr);
  // Palette entries are (200,0,0) and (0,0,200); after the filter byte, 0x40 holds bits 0 then 1,
  // so red then blue must survive the conversion.
  EXPECT_EQ(Pixels(bilevel.Bitmap.get()), (std::vector<std::uint32_t>{0xC80000, 0x0000C8}));
  // The lower-left pixel's colour is what the mask clears.
  const auto px = Pixels(palette.Bitmap.get());
  const auto mk = Pixels(palette.Mask.get());
  // (Height - 1) * Width is the first entry of the last row in Pixels' output; each mask entry
  // must be set exactly where the colour equals it.
  const std::size_t lowerLeft = std::size_t(palette.Bitmap->Height() - 1) * std::size_t(palette.Bitmap->Width());
  for (std::size_t i = 0; i < px.size(); ++i)
    EXPECT_EQ(mk[i] != 0, px[i] == px[lowerLeft]) << i;

  // 8 bits: pictures are reduced to the viewer's palette.
  SetLowColorDisplay(true);
  MeasureDisplay();
  // The checks below assume an 8-bit display, so the test stops if the low-colour setting did not
  // take.
  ASSERT_EQ(ColorBits(), 8);
  TLoaded reduced = Decode(ReadFile(CorpusFile("smileys/smiley03.jpg")), NotTransp);
  ASSERT_NE(reduced.Bitmap, nullptr);
  EXPECT_EQ(reduced.Bitmap->PixelFormat(), pf8bit);
  // The reduced bitmap's 256-entry colour table must repeat the shared palette entry by entry;
  // only red is compared.
  const std::vector<PALETTEENTRY> shared = PaletteEntries(ThePalette());
  const std::vector<RGBQUAD> table = ReadColorTable(reduced.Bitmap.get());
  ASSERT_EQ(shared.size(), 256u);
  for (std::size_t i = 0; i < 256; ++i)
    EXPECT_EQ(table[i].rgbRed, shared[i].peRed) << i;
}

TEST_F(ImagesLoadingTest, WidenThinImage)
{
  struct Case {
    int W, H, AskW, AskH, WantW, WantH;
  } cases[] = {{1, 1, 300, 20, 100, 20}, {1, 200, 50, 0, 50, 200}, {3, 1, 10, 7, 3, 7}};
  for (const Case& c : cases) {
    TBitmap source;
    source.SetSize(c.W, c.H);
    std::unique_ptr<TBitmap> wide(WidenThinImage(&source, c.AskW, c.AskH));
    EXPECT_EQ(wide->Width(), c.WantW);
    EXPECT_EQ(wide->Height(), c.WantH);
  }
}

TEST_F(ImagesLoadingTest, BitmapToRegion)
{
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(3, 1);
  bitmap.Canvas()->Brush()->SetColor(TColor(RGB(1, 2, 3)));
  bitmap.Canvas()->FillRect(TRect(0, 0, 3, 1));
  bitmap.Canvas()->SetPixels(1, 0, TColor(RGB(9, 9, 9)));
  // The region covers pixels whose colour differs from the given one, here only the middle pixel,
  // so the box is the single rectangle (1,0)-(2,1).
  HRGN region = BitmapToRegion(&bitmap, nullptr, TColor(RGB(1, 2, 3)));
  ASSERT_NE(region, nullptr);
  TRect box;
  EXPECT_EQ(GetRgnBox(region, &box), SIMPLEREGION);
  EXPECT_EQ(box, TRect(1, 0, 2, 1));
  DeleteObject(region);
  // Keyed on the middle colour instead, the two outer pixels remain.
  EXPECT_EQ(BitmapToRegion(&bitmap, nullptr, TColor(RGB(9, 9, 9))) != nullptr, true);

  // 2500 runs: more than one piece of 2000 rectangles.
  TBitmap stripes;
  stripes.SetPixelFormat(pf24bit);
  stripes.SetSize(100, 50);
  stripes.Canvas()->Brush()->SetColor(clBlack);
  stripes.Canvas()->FillRect(TRect(0, 0, 100, 50));
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 100; x += 2)
      stripes.Canvas()->SetPixels(x, y, clWhite);
  HRGN many = BitmapToRegion(&stripes, nullptr, clBlack);
  ASSERT_NE(many, nullptr);
  // The left edge, x = 2 and the right edge x = 98 in the first and last rows must be inside, and
  // their black right-hand neighbours outside, so every piece was joined into the result.
  for (int y : {0, 49})
    for (int x : {0, 2, 98}) {
      EXPECT_TRUE(PtInRegion(many, x, y)) << x << "," << y;
      EXPECT_FALSE(PtInRegion(many, x + 1, y)) << x + 1 << "," << y;
    }
  DeleteObject(many);
}

TEST_F(ImagesLoadingTest, PrintMaskedImageLeavesTransparentPixels)
{
  TBitmap picture;
  picture.SetPixelFormat(pf24bit);
  picture.SetSize(2, 1);
  picture.Canvas()->SetPixels(0, 0, TColor(RGB(200, 0, 0)));
  picture.Canvas()->SetPixels(1, 0, TColor(RGB(0, 0, 200)));
  TBitmap mask;
  mask.SetPixelFormat(pf1bit);
  mask.SetSize(2, 1);
  mask.Canvas()->SetPixels(0, 0, clBlack);
  mask.Canvas()->SetPixels(1, 0, clWhite);
  TBitmap target;
  target.SetPixelFormat(pf32bit);
  target.SetSize(4, 2);
  target.Canvas()->Brush()->SetColor(TColor(RGB(0, 90, 0)));
  target.Canvas()->FillRect(TRect(0, 0, 4, 2));
  // The 2 x 1 picture is stretched over the 4 x 2 target: the mask's black pixel draws red into
  // columns 0 and 1, while its white pixel leaves the green (0,90,0) background in columns 2 and 3
  // of both rows.
  PrintMaskedImage(target.Canvas()->Handle(), &picture, &mask, 0, 0, 4, 2);
  EXPECT_EQ(Pixels(&target), (std::vector<std::uint32_t>{0xC80000, 0xC80000, 0x005A00, 0x005A00, 0xC80000, 0xC80000,
                                                         0x005A00, 0x005A00}));
}
