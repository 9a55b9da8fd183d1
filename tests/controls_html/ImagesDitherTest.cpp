#include <gtest/gtest.h>

#include <cstring>

#include <cstdio>
#include <memory>

#include <sys/resource.h>
#include <unistd.h>

#include "ImageTestSupport.h"
#include "controls/html/images/BitmapHelpers.h"
#include "controls/html/images/ColorLookup.h"
#include "controls/html/images/DIBAccess.h"
#include "controls/html/images/DisplayState.h"
#include "controls/html/images/DitherEngine.h"
#include "controls/html/images/HtmlDither.h"
#include "platform/classes/graphics/Brush.h"
#include "platform/classes/graphics/Colors.h"
#include "platform/base/MemoryStream.h"
#include "platform/base/Stream.h"
#include "platform/classes/graphics/Canvas.h"
#include "platform/base/Exception.h"
#include "platform/win/gdi/gdi.h"

using namespace image_test;

namespace {

HPALETTE Palette(std::vector<PALETTEENTRY> Entries)
{
  return PaletteFromEntries(Entries.data(), int(Entries.size()));
}

std::unique_ptr<TBitmap> Filled(int W, int H, TColor Color)
{
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf24bit);
  bitmap->SetSize(W, H);
  bitmap->Canvas()->Brush()->SetColor(Color);
  bitmap->Canvas()->FillRect(TRect(0, 0, W, H));
  return bitmap;
}

// A stream that takes nothing, as a full disk would.
class TRefusingStream : public TStream {
public:
  Integer Read(void*, Integer) override { return 0; }
  Integer Write(const void*, Integer) override { return 0; }
  Int64 Seek(Int64, TSeekOrigin) override { return 0; }
};

// A bitmap whose change handler refuses the new picture.
struct TRefuseChange {
  void Refuse(TObject*) { throw EInvalidGraphic("refused"); }
};

}  // namespace

TEST(ImagesDitherTest, ColourCubeLookup)
{
  TWebSafeColorLookup cube;
  struct Case {
    BYTE R, G, B;
    int Index;
    BYTE OutR;
  } cases[] = {{47, 0, 0, 0, 0}, {48, 0, 0, 36, 51}, {255, 0, 0, 180, 255}, {0, 0, 255, 5, 0}};
  for (const Case& c : cases) {
    BYTE r, g, b;
    EXPECT_EQ(cube.NearestColor(c.R, c.G, c.B, r, g, b), c.Index);
    EXPECT_EQ(r, c.OutR);
  }
  HPALETTE built = BuildCubePalette();
  const auto entries = PaletteEntries(built);
  ASSERT_EQ(entries.size(), 216u);
  EXPECT_EQ(entries[180].peRed, 255);
  EXPECT_EQ(entries[1 * 36 + 2 * 6 + 3].peBlue, 153);
  DeleteObject(built);
}

TEST(ImagesDitherTest, FastLookupKeepsTheLowerOfEqualEntries)
{
  HPALETTE palette = Palette({{9, 9, 9, 0}, {200, 10, 10, 0}, {200, 10, 10, 0}, {0, 0, 250, 0}});
  TFastColorLookup lookup(palette);
  BYTE r, g, b;
  EXPECT_EQ(lookup.NearestColor(200, 10, 10, r, g, b), 1);  // the inverse table
  EXPECT_EQ(lookup.NearestColor(190, 30, 12, r, g, b), 1);  // the linear search
  EXPECT_EQ(lookup.NearestColor(0, 0, 200, r, g, b), 3);
  EXPECT_EQ(b, 250);
  DeleteObject(palette);
}

TEST(ImagesDitherTest, FloydSteinbergCarriesTheError)
{
  HPALETTE palette = Palette({{0, 0, 0, 0}, {255, 255, 255, 0}});
  TFastColorLookup lookup(palette);
  TFloydSteinbergEngine engine(2, &lookup);
  BYTE r, g, b;
  EXPECT_EQ(engine.DitherPixel(128, 128, 128, r, g, b), 1);  // 128 -> white, error -127
  EXPECT_EQ(engine.DitherPixel(128, 128, 128, r, g, b), 0);  // 128 - 55 = 73 -> black
  engine.NextRow();
  EXPECT_EQ(engine.Column(), 1);
  EXPECT_EQ(engine.Direction(), -1);

  // One pixel wide: every row alternates direction inside the error rows.
  TFloydSteinbergEngine narrow(1, &lookup);
  for (int row = 0; row < 9; ++row) {
    ASSERT_EQ(narrow.Column(), 0);
    narrow.DitherPixel(BYTE(row * 30), 0, 0, r, g, b);
    narrow.NextRow();
  }
  DeleteObject(palette);

  auto grey = Filled(1, 7, TColor(RGB(128, 128, 128)));
  std::unique_ptr<TBitmap> reduced(ReduceBitmapColors(grey.get(), rmWebSafe, dmFloydSteinberg));
  EXPECT_EQ(reduced->PixelFormat(), pf8bit);
  EXPECT_EQ(reduced->Height(), 7);
}

TEST(ImagesDitherTest, ReductionKeepsABottomUpPictureTheRightWayUp)
{
  // Red over blue, written as a BMP file and read back: a picture whose rows
  // are stored bottom-up, as every BMP file the viewer loads.
  auto picture = Filled(3, 2, clRed);
  picture->Canvas()->Brush()->SetColor(clBlue);
  picture->Canvas()->FillRect(TRect(0, 1, 3, 2));
  TMemoryStream file;
  picture->SaveToStream(&file);
  for (TDitherMode dither : {dmNearest, dmFloydSteinberg}) {
    file.SetPosition(0);
    TBitmap loaded;
    loaded.LoadFromStream(&file);
    DIBSECTION section{};
    ASSERT_NE(GetObject(loaded.Handle(), sizeof(section), &section), 0);
    ASSERT_GT(section.dsBmih.biHeight, 0) << "the picture is not stored bottom-up";
    std::unique_ptr<TBitmap> reduced(ReduceBitmapColors(&loaded, rmWindows20, dither));
    EXPECT_EQ(Pixels(reduced.get()), (std::vector<std::uint32_t>{0xFF0000, 0xFF0000, 0xFF0000, 0x0000FF, 0x0000FF,
                                                                  0x0000FF}))
        << "dither mode " << int(dither);
  }
}

TEST(ImagesDitherTest, NoReductionAndAnEmptyPaletteLeaveThePixelsUnmapped)
{
  auto red = Filled(3, 2, clRed);
  // Mode 0 only assigns and makes the copy 24-bit.
  std::unique_ptr<TBitmap> kept(ReduceBitmapColors(red.get(), rmNone, dmFloydSteinberg));
  EXPECT_EQ(kept->PixelFormat(), pf24bit);
  EXPECT_EQ(Pixels(kept.get()), Pixels(red.get()));
  // On a true-colour display there is no display palette to copy: the lookup
  // has no colours and the new bitmap comes back as made, 8-bit and unwritten.
  ASSERT_GT(ColorBits(), 8);
  std::unique_ptr<TBitmap> empty(ReduceBitmapColors(red.get(), rmDisplay, dmFloydSteinberg));
  EXPECT_EQ(empty->PixelFormat(), pf8bit);
  EXPECT_EQ(empty->Width(), 3);
  EXPECT_EQ(empty->Height(), 2);
  EXPECT_EQ(empty->Palette(), nullptr);
  EXPECT_EQ(Pixels(empty.get()), std::vector<std::uint32_t>(6, 0xFFFFFF));
}

TEST(ImagesDitherTest, OctreeOfOneColourWithTheSystemColours)
{
  auto red = Filled(4, 3, TColor(RGB(200, 30, 40)));
  HPALETTE palette = QuantizeToPalette(red.get(), 256, 8, true);
  const auto entries = PaletteEntries(palette);
  const auto system = DefaultPaletteEntries();
  ASSERT_EQ(entries.size(), 256u);
  EXPECT_EQ(entries[10].peRed, 200);
  EXPECT_EQ(entries[10].peGreen, 30);
  EXPECT_EQ(entries[11].peRed, 0);  // past the leaves: black
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(entries[std::size_t(i)].peRed, system[std::size_t(i)].peRed);
    EXPECT_EQ(entries[std::size_t(246 + i)].peBlue, system[std::size_t(10 + i)].peBlue);
  }
  DeleteObject(palette);

  std::unique_ptr<TBitmap> reduced(ReduceBitmapColors(red.get(), rmQuantize, dmNearest));
  EXPECT_EQ(Pixels(reduced.get())[0], 0xC81E28u);
}

TEST(ImagesDitherTest, WriterColourTableComesFromThePalette)
{
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf8bit);
  bitmap.SetSize(3, 2);
  bitmap.SetPalette(Palette({{1, 2, 3, 0}, {4, 5, 6, 0}}));
  {
    TDIBWriter writer(&bitmap, pf8bit);
    auto* row = static_cast<BYTE*>(writer.RowPointer(1));
    row[2] = 1;
    EXPECT_THROW(writer.RowPointer(2), EInvalidGraphicOperation);
    writer.Finish();
  }
  const std::vector<RGBQUAD> table = ReadColorTable(&bitmap);
  ASSERT_EQ(table.size(), 256u);
  EXPECT_EQ(table[0].rgbRed, 1);
  EXPECT_EQ(table[1].rgbRed, 4);
  for (std::size_t i = 2; i < 256; ++i)
    ASSERT_EQ(table[i].rgbRed | table[i].rgbGreen | table[i].rgbBlue, 0) << i;
  // The new bitmap's pixels were white, index 15: past the palette, black now.
  EXPECT_EQ(Pixels(&bitmap), (std::vector<std::uint32_t>{0, 0, 0, 0, 0, 0x040506}));
  EXPECT_NE(bitmap.Palette(), nullptr);
  TDIBWriter bad(&bitmap, pf16bit);
  EXPECT_THROW(bad.RowPointer(0), GIFException);
}

TEST(ImagesDitherTest, WriterReportsAFailedWriteBackAndWritesBackWhenFreed)
{
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf8bit);
  bitmap.SetSize(2, 2);
  {
    TDIBWriter writer(&bitmap, pf8bit);
    static_cast<BYTE*>(writer.RowPointer(0))[0] = 1;
    TRefusingStream refusing;
    EXPECT_THROW(writer.SaveToStream(&refusing), EWriteError);
    TRefuseChange refuse;
    bitmap.OnChange = TNotifyEvent(&refuse, &TRefuseChange::Refuse);
    EXPECT_THROW(writer.Finish(), EInvalidGraphic);
    bitmap.OnChange = nullptr;
  }
  // Freed without Finish, the writer still puts its rows back.
  TBitmap plain;
  plain.SetPixelFormat(pf24bit);
  plain.SetSize(2, 1);
  {
    TDIBWriter writer(&plain, pf24bit);
    std::memset(writer.RowPointer(0), 0xFF, 3);
  }
  EXPECT_EQ(Pixels(&plain)[0], 0xFFFFFFu);
}

// The address sanitizer reserves far more address space than a limit leaves.
#if defined(__SANITIZE_ADDRESS__)
#define CORVANE_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CORVANE_UNDER_ASAN 1
#endif
#endif

#ifndef CORVANE_UNDER_ASAN
namespace {

// The 16 MB of pixels that colour reduction writes, asked for in a process
// whose address space ends 8 MB above what it uses. Exits with 0 when that
// is reported as the system reports it.
[[noreturn]] void WritePixelsBeyondTheAddressLimit()
{
  TBitmap target;
  target.SetPixelFormat(pf8bit);
  target.SetSize(4096, 4096);
  target.Canvas()->Brush()->SetColor(clWhite);
  target.Canvas()->FillRect(TRect(0, 0, 4096, 4096));  // its own memory is had before the limit
  long pages = 0;
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (!statm || std::fscanf(statm, "%ld", &pages) != 1)
    std::_Exit(2);
  std::fclose(statm);
  const rlim_t limit = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t(8) << 20);
  const rlimit cap{limit, limit};
  setrlimit(RLIMIT_AS, &cap);
  try {
    TDIBWriter writer(&target, pf8bit);
    writer.RowPointer(0);
  } catch (const EOutOfMemory& E) {
    std::_Exit(E.Message() == "Failed to allocate memory for GIF DIB" ? 0 : 3);
  } catch (...) {
    std::_Exit(4);
  }
  std::_Exit(5);
}

}  // namespace
#endif

TEST(ImagesDitherTest, PixelMemoryThatCannotBeHadIsReportedInTheSystemsWords)
{
#ifdef CORVANE_UNDER_ASAN
  GTEST_SKIP() << "no address space limit under the address sanitizer";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(WritePixelsBeyondTheAddressLimit(), testing::ExitedWithCode(0), "");
#endif
}
