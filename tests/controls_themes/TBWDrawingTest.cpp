/*
 * Runs the theme drawing helpers on a 16 x 16 scratch bitmap under the headless display with the
 * classic system colours: fills, frames, lines, polygons, dither, 3D frames and bit-pattern
 * glyphs. It then draws image-list effects through a TCanvas that borrows the bitmap's DC, and a
 * drag frame on the headless screen that vanishes when drawn twice. It also covers the dword
 * move/fill helpers and the noise tables. Pixels are always read back through At, so pending GDI
 * work is flushed before the bitmap memory is inspected.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "controls/themes/TBWDrawing.h"
#include "controls/themes/TBWDwords.h"
#include "controls/themes/TBWNoiseTables.h"
#include "controls/themes/TBWImageStates.h"
#include "controls/themes/TBWScratchBitmap.h"
#include "platform/base/Exception.h"
#include "platform/classes/graphics/Canvas.h"
#include "platform/classes/graphics/CustomImageList.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/win/gdi/SysColors.h"

namespace {

// Multiplying by 0x010101 copies v into each of the three colour bytes, so GreyPixel(50) is
// 0x323232.
constexpr uint32_t GreyPixel(int v) { return uint32_t(v) * 0x010101; }
// Surface pixels are 0x00RRGGBB.
constexpr uint32_t Pix(int r, int g, int b) { return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }

class ThemeDrawing : public ::testing::Test {
protected:
  void SetUp() override
  {
    THeadlessDisplay::Use();
    SelectSysColorScheme(TSysColorScheme::Classic);
  }
  // GdiFlush makes batched GDI calls reach the bitmap memory before it is read. The mask drops the
  // top byte so that only 0x00RRGGBB is compared.
  uint32_t At(int x, int y)
  {
    GdiFlush();
    return Surface.At(x, y) & 0xFFFFFF;
  }
  TScratchBitmap Surface{16, 16};
};

// With clNone, FillRectColor reports false and paints nothing, and PolygonColors leaves every
// pixel. FrameRectColor still shrinks the rectangle by one on every side, so callers that lay out
// nested frames keep the same geometry with or without a colour.
TEST_F(ThemeDrawing, NoColourDrawsNothingButFramesStillShrink)
{
  Surface.Fill(GreyPixel(50));
  const TRect all{0, 0, 16, 16};
  EXPECT_FALSE(FillRectColor(Surface.DC(), all, clNone));
  TRect r = all;
  FrameRectColor(Surface.DC(), r, clNone, true);
  EXPECT_EQ(r, (TRect{1, 1, 15, 15}));
  const TPoint triangle[3] = {{0, 0}, {10, 0}, {0, 10}};
  PolygonColors(Surface.DC(), triangle, 2, clNone, clNone);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      ASSERT_EQ(At(x, y), GreyPixel(50));
  // A system colour is resolved through the selected classic scheme, so the expected value comes
  // from GetSysColor, not from a constant.
  EXPECT_TRUE(FillRectColor(Surface.DC(), all, clBtnShadow));
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  EXPECT_EQ(At(7, 7), Pix(GetRValue(shadow), GetGValue(shadow), GetBValue(shadow)));
}

TEST_F(ThemeDrawing, FramesLinesAndPolygonsInTheirColours)
{
  Surface.Fill(0);
  TRect r{2, 2, 8, 8};
  // TColor values are 0x00BBGGRR like COLORREF, so 0x0000FF is red and reads back as Pix(255, 0,
  // 0). The frame takes the outer ring from (2, 2) to (7, 7) and r shrinks to the untouched
  // inside.
  FrameRectColor(Surface.DC(), r, TColor(0x0000FF), true);
  EXPECT_EQ(r, (TRect{3, 3, 7, 7}));
  EXPECT_EQ(At(2, 2), Pix(255, 0, 0));
  EXPECT_EQ(At(7, 7), Pix(255, 0, 0));
  EXPECT_EQ(At(3, 3), 0u);
  DrawLineColor(Surface.DC(), 0, 12, 5, 12, TColor(0x00FF00));
  EXPECT_EQ(At(4, 12), Pix(0, 255, 0));
  EXPECT_EQ(At(5, 12), 0u);  // the end pixel is left out
  const TPoint square[4] = {{10, 10}, {14, 10}, {14, 14}, {10, 14}};
  // The last colour fills the inside. 0xFF0000 is blue in TColor order, so it reads back as Pix(0,
  // 0, 255).
  PolygonColors(Surface.DC(), square, 3, clNone, TColor(0xFF0000));
  EXPECT_EQ(At(12, 12), Pix(0, 0, 255));
}

TEST_F(ThemeDrawing, DitherAlternatesTheTwoColours)
{
  // The first colour lands where x + y is even and the second where it is odd: (0, 0) is red and
  // (1, 0) is white.
  FillRectDithered(Surface.DC(), TRect{0, 0, 8, 8}, TColor(0x0000FF), TColor(0xFFFFFF));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      ASSERT_EQ(At(x, y), (x + y) % 2 == 0 ? Pix(255, 0, 0) : GreyPixel(255)) << x << "," << y;
}

TEST_F(ThemeDrawing, Frame3DDrawsBothCornersAndShrinksTheChosenOne)
{
  Surface.Fill(0);
  TRect r{0, 0, 6, 6};
  // The first colour runs along the top row and left column short of the far corners. The second
  // takes the right column and bottom row, including (5, 0) and (0, 5). (6, 6) lies outside the 6
  // x 6 rectangle and stays black.
  DrawFrame3D(Surface.DC(), r, TColor(0xFFFFFF), TColor(0x0000FF), true);
  EXPECT_EQ(r, (TRect{1, 1, 5, 5}));
  EXPECT_EQ(At(0, 0), GreyPixel(255));
  EXPECT_EQ(At(0, 4), GreyPixel(255));
  EXPECT_EQ(At(4, 0), GreyPixel(255));
  EXPECT_EQ(At(5, 0), Pix(255, 0, 0));
  EXPECT_EQ(At(5, 5), Pix(255, 0, 0));
  EXPECT_EQ(At(0, 5), Pix(255, 0, 0));
  EXPECT_EQ(At(6, 6), 0u);
  TRect s{0, 0, 6, 6};
  // With false the same call leaves s at {0, 0, 4, 4} instead of shrinking it on all four sides.
  DrawFrame3D(Surface.DC(), s, TColor(0xFFFFFF), TColor(0x0000FF), false);
  EXPECT_EQ(s, (TRect{0, 0, 4, 4}));
}

TEST_F(ThemeDrawing, PatternGlyphPaintsItsSetBitsCentred)
{
  Surface.Fill(0);
  // Two rows of three pixels: 101 and 010 (bit 7 of the low byte leftmost).
  const WORD bits[2] = {0x00A0, 0x0040};
  // The 3 x 2 glyph is centred in the 7 x 6 rectangle: (7 - 3) / 2 = 2 across and (6 - 2) / 2 = 2
  // down.
  DrawPatternGlyph(Surface.DC(), TRect{0, 0, 7, 6}, 3, 2, bits, TColor(0xFFFFFF));
  // Centred: x from 2, y from 2.
  EXPECT_EQ(At(2, 2), GreyPixel(255));
  EXPECT_EQ(At(3, 2), 0u);
  EXPECT_EQ(At(4, 2), GreyPixel(255));
  EXPECT_EQ(At(3, 3), GreyPixel(255));
  EXPECT_EQ(At(2, 3), 0u);
  EXPECT_EQ(At(1, 2), 0u);
}

// A 4 x 4 image list whose image 0 is a 2 x 2 block of the given colours at
// (1, 1) on a transparent ground (white is the mask colour).
class ImageFixture {
public:
  // The art is drawn in a scratch bitmap and copied into a plain 32-bit bitmap. That bitmap is
  // deselected from its DC before being added, because a bitmap still selected into a DC must not
  // be handed to an image list. Only pixels exactly equal to the white mask colour become
  // transparent.
  explicit ImageFixture(const uint32_t (&block)[4])
  {
    TScratchBitmap art(4, 4);
    art.Fill(0xFFFFFF);
    art.At(1, 1) = block[0];
    art.At(2, 1) = block[1];
    art.At(1, 2) = block[2];
    art.At(2, 2) = block[3];
    HBITMAP image = CreateBitmap(4, 4, 1, 32, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, image);
    BitBlt(dc, 0, 0, 4, 4, art.DC(), 0, 0, SRCCOPY);
    SelectObject(dc, old);
    DeleteDC(dc);
    HIMAGELIST handle = ImageList_Create(4, 4, ILC_COLOR32 | ILC_MASK, 1, 1);
    ImageList_AddMasked(handle, image, RGB(255, 255, 255));
    // The image list keeps its own copy of the added bitmap, so the source bitmap can be deleted
    // here.
    DeleteObject(image);
    List.SetHandle(handle);
  }
  TCustomImageList List{nullptr, 4, 4};
};

class ThemeImageStates : public ThemeDrawing {
protected:
  // The canvas borrows the surface's DC only for the call. Its handle is cleared afterwards so the
  // canvas no longer refers to that DC.
  void Draw(const std::function<void(TCanvas*)>& draw)
  {
    TCanvas canvas;
    canvas.SetHandle(Surface.DC());
    draw(&canvas);
    canvas.SetHandle(nullptr);
  }
};

TEST_F(ThemeImageStates, SilhouetteThresholdAndMaskSilhouette)
{
  ImageFixture image({GreyPixel(180), GreyPixel(181), 0, GreyPixel(254)});
  Surface.Fill(Pix(0, 0, 100));
  // A grey of v is weighed as v * 255: 180 gives 45900 and 181 gives 46155. Only opaque pixels
  // under 46081, black included, take the silhouette colour; the rest keep the background.
  Draw([&](TCanvas* c) { DrawImageSilhouette(c, TRect{0, 0, 4, 4}, &image.List, 0, TColor(0x0000FF)); });
  EXPECT_EQ(At(1, 1), Pix(255, 0, 0));  // 45900 is below 46081
  EXPECT_EQ(At(2, 1), Pix(0, 0, 100));  // 46155 is not
  EXPECT_EQ(At(1, 2), Pix(255, 0, 0));  // black
  EXPECT_EQ(At(0, 0), Pix(0, 0, 100));  // transparent
  Surface.Fill(Pix(0, 0, 100));
  // The mask silhouette paints every opaque pixel whatever its brightness, so even the 254 grey at
  // (2, 2) turns green.
  Draw([&](TCanvas* c) { DrawImageMaskSilhouette(c, TRect{0, 0, 4, 4}, &image.List, 0, TColor(0x00FF00)); });
  EXPECT_EQ(At(2, 1), Pix(0, 255, 0));
  EXPECT_EQ(At(2, 2), Pix(0, 255, 0));
  EXPECT_EQ(At(3, 3), Pix(0, 0, 100));
  Surface.Fill(Pix(0, 0, 100));
  // The 4 x 4 image in the 8 x 8 rectangle is offset by (8 - 4) / 2 = 2 on each axis.
  Draw([&](TCanvas* c) { DrawGlyphCentered(c->Handle(), TRect{0, 0, 8, 8}, &image.List, 0, TColor(0x00FF00)); });
  EXPECT_EQ(At(3, 3), Pix(0, 255, 0));  // (1, 1) of the image, placed at (2, 2)
  EXPECT_EQ(At(2, 2), Pix(0, 0, 100));
}

TEST_F(ThemeImageStates, PerPixelLooks)
{
  // The first colour is one step off white, so it stays opaque under the white mask and shows how
  // each look treats a near-white pixel.
  ImageFixture image({Pix(254, 255, 255), Pix(10, 20, 30), Pix(100, 150, 200), GreyPixel(120)});
  const TRect area{4, 4, 8, 8};
  // Each case draws into (4, 4)-(8, 8), so the image's block at (1, 1) lands at (5, 5)-(6, 6).
  // Blended example: 40 * 127 = 5080, plus 254 * 128 = 32512, gives 37592, and >> 8 gives 146.
  struct TCase {
    const char* Name;
    std::function<void(TCanvas*)> Draw;
    uint32_t Expected[4];
  } cases[] = {
      {"contrasting", [&](TCanvas* c) { DrawImageContrasting(c, area, &image.List, 0, true); },
       // near white -> black, near black -> white, then +32
       {GreyPixel(32), GreyPixel(255), Pix(132, 182, 232), GreyPixel(152)}},
      {"blended", [&](TCanvas* c) { DrawImageBlended(c, area, &image.List, 0, 128); },
       // (40 * 127 + i * 128) >> 8
       {Pix(146, 147, 147), Pix(24, 29, 34), Pix(69, 94, 119), GreyPixel(79)}},
      {"tinted", [&](TCanvas* c) { DrawImageTinted(c, area, &image.List, 0, TColor(0x0000FF), 0); },
       // Colour * 255 >> 8
       {Pix(254, 0, 0), Pix(254, 0, 0), Pix(254, 0, 0), Pix(254, 0, 0)}},
      {"washed", [&](TCanvas* c) { DrawImageWashed(c, area, &image.List, 0, 0); },
       // 40 * (brightness div 3 + 170) >> 8
       {GreyPixel(39), GreyPixel(27), GreyPixel(33), GreyPixel(32)}},
  };
  for (const TCase& k : cases) {
    Surface.Fill(GreyPixel(40));
    Draw(k.Draw);
    EXPECT_EQ(At(5, 5), k.Expected[0]) << k.Name;
    EXPECT_EQ(At(6, 5), k.Expected[1]) << k.Name;
    EXPECT_EQ(At(5, 6), k.Expected[2]) << k.Name;
    EXPECT_EQ(At(6, 6), k.Expected[3]) << k.Name;
    EXPECT_EQ(At(4, 4), GreyPixel(40)) << k.Name;  // transparent pixels keep the background
  }
  // A last argument of 0 is drawn above, while 3 is rejected with EAssertionFailed.
  EXPECT_THROW(Draw([&](TCanvas* c) { DrawImageWashed(c, area, &image.List, 0, 3); }), EAssertionFailed);
}

TEST_F(ThemeImageStates, ImagesAreClippedToTheRectangle)
{
  ImageFixture image({GreyPixel(0), GreyPixel(0), GreyPixel(0), GreyPixel(0)});
  Surface.Fill(GreyPixel(40));
  // Only image pixels (0..1, 0..1) fall inside the 2 x 2 rectangle. The opaque pixel at (2, 2) is
  // clipped away and the background stays.
  Draw([&](TCanvas* c) { DrawImageMaskSilhouette(c, TRect{0, 0, 2, 2}, &image.List, 0, TColor(0xFFFFFF)); });
  EXPECT_EQ(At(1, 1), GreyPixel(255));
  EXPECT_EQ(At(2, 2), GreyPixel(40));
}

TEST(ThemeDragFrame, InvertsTheScreenAndTwiceLeavesNoTrace)
{
  THeadlessDisplay* display = THeadlessDisplay::Use();
  const TRect area{100, 100, 140, 130};
  // The capture is 40 pixels wide, so screen pixel (x, y) is before[(y - 100) * 40 + (x - 100)].
  const std::vector<uint32_t> before = display->ScreenImage(area);
  HDC screen = GetDC(nullptr);
  const TRect frame{105, 105, 135, 125};
  DrawDragFrame(screen, frame, nullptr);
  GdiFlush();
  // The side is 3 pixels wide, top and bottom 2 high; the inside is untouched.
  int changedInLeftSide = 0;
  // Rows 107 to 122 leave out the 2-pixel top and bottom bands, so only the 3-pixel left side is
  // counted.
  for (int x = 105; x < 108; ++x)
    for (int y = 107; y < 123; ++y)
      changedInLeftSide += display->ScreenPixel(x, y) != before[size_t((y - 100) * 40 + (x - 100))];
  EXPECT_GT(changedInLeftSide, 0);
  EXPECT_EQ(display->ScreenPixel(108, 107), before[size_t(7 * 40 + 8)]);
  EXPECT_EQ(display->ScreenPixel(120, 107), before[size_t(7 * 40 + 20)]);
  // Moved, then drawn again where it now is: gone.
  const TRect moved{110, 108, 138, 128};
  // Given the previous rectangle, the call removes the old frame and draws the new one. Drawing
  // the new one again with no previous rectangle removes it, and the screen must equal the
  // capture.
  DrawDragFrame(screen, moved, &frame);
  DrawDragFrame(screen, moved, nullptr);
  GdiFlush();
  EXPECT_EQ(display->ScreenImage(area), before);
  ReleaseDC(nullptr, screen);
}

}  // namespace

TEST(ThemeDwords, FillAndOverlappingMovesKeepEveryValue)
{
  std::uint32_t run[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  // Overlapping moves behave like memmove: the five values from run are copied to run + 2 without
  // reading already-overwritten slots.
  MoveDwords(run, run + 2, 5); // forwards over itself
  EXPECT_EQ(std::vector<std::uint32_t>(run, run + 8), (std::vector<std::uint32_t>{1, 2, 1, 2, 3, 4, 5, 8}));
  MoveDwords(run + 2, run, 5); // and back
  EXPECT_EQ(std::vector<std::uint32_t>(run, run + 8), (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 4, 5, 8}));
  FillDwords(run + 1, 3, 0xDEADBEEF);
  // Counts of zero and below write nothing, so run keeps the three filled values only.
  FillDwords(run, 0, 9);
  FillDwords(run, -4, 9);
  EXPECT_EQ(std::vector<std::uint32_t>(run, run + 8),
            (std::vector<std::uint32_t>{1, 0xDEADBEEF, 0xDEADBEEF, 0xDEADBEEF, 5, 4, 5, 8}));
}

TEST(ThemeNoise, TablesStayInTheirRangesAndPointersInsideThem)
{
  // Several seeds, including 0, must all keep entries inside their ranges.
  for (std::uint32_t seed : {0u, 1u, 77u, 2024u}) {
    const TNoiseTables noise = MakeNoiseTables(seed);
    for (const auto& table : noise.Tables) {
      ASSERT_GE(table.size(), 50u);
      ASSERT_LE(table.size(), 100u);
      for (const TNoiseEntry& e : table) {
        EXPECT_LE(e.Low, e.High);
        EXPECT_GE(e.Low, -255);
        EXPECT_LE(e.High, 255);
        EXPECT_LE(e.High - e.Low, 300) << "a pair too far apart is drawn to its mean";
      }
    }
    for (int i = 0; i < NoisePointerCount; ++i) {
      const TNoisePointer& p = noise.Pointers[std::size_t(i)];
      ASSERT_LT(p.Table, NoiseTableCount);
      EXPECT_LT(p.Position, noise.Tables[p.Table].size()) << "seed " << seed << " pointer " << i;
      // A pointer's index and its position have the same parity, e.g. pointer 17 sits at an odd
      // entry.
      EXPECT_EQ(p.Position % 2, i % 2) << "odd pointers point at odd entries";
    }
  }
  // The layer's own tables are the same in every run.
  EXPECT_EQ(NoiseTables().Tables[3].size(), MakeNoiseTables(0).Tables[3].size());
  // Only one table's size and one pointer's position are compared between the shared tables and
  // seed 0.
  EXPECT_EQ(NoiseTables().Pointers[17].Position, MakeNoiseTables(0).Pointers[17].Position);
}
