/*
 * Checks TBitmap against GDI: each pixel format's row layout and colours, ScanLine rows counted
 * from the top whatever the storage order, format changes that convert the picture, copies that
 * share one handle until either side writes, transparent and stretched drawing, stream and file
 * loading, dormant bitmaps and TPicture's extension registry. Helpers build DIB sections holding a
 * byte pattern and a non-default colour table, then capture rows and table so a copy can be
 * compared byte for byte. Fill leaves the canvas brush set, which checks on newly added pixels
 * rely on.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/base/MemoryStream.h"
#include "platform/classes/graphics/Bitmap.h"
#include "platform/classes/graphics/Brush.h"
#include "platform/classes/graphics/Canvas.h"
#include "platform/classes/graphics/Colors.h"
#include "platform/classes/graphics/Picture.h"
#include "platform/win/gdi/gdi.h"

namespace {

// Only red is compared for 16-bit formats, where a full red may not come back exactly.
BYTE Red(TColor c)
{
  return GetRValue(COLORREF(c));
}

void Fill(TBitmap& b, TColor color)
{
  b.Canvas()->Brush()->SetColor(color);
  b.Canvas()->FillRect(TRect(0, 0, b.Width(), b.Height()));
}


// Laid out as a BITMAPINFO with room for a full 256-entry table; for 16 bits the first three
// entries hold the channel masks instead.
struct TInfo256 {
  BITMAPINFOHEADER Header;
  RGBQUAD Colors[256];
};

// A DIB section of the depth and row order, its bytes a pattern that no
// colour table of the class library's own would give back (greys of 80 and
// odd colours), and for palette depths a table that is not the default one.
HBITMAP PatternSection(int Width, int Height, int Bits, bool BottomUp)
{
  TInfo256 info{};
  info.Header.biSize = sizeof(BITMAPINFOHEADER);
  info.Header.biWidth = Width;
  // A negative height asks for a top-down DIB.
  info.Header.biHeight = BottomUp ? Height : -Height;
  info.Header.biPlanes = 1;
  info.Header.biBitCount = WORD(Bits);
  // Greys from 80 up, cut to a byte: 1 bit gives entries 80 and 81; at 8 bits the last is 80 + 255
  // = 335, stored as 79.
  if (Bits <= 8)
    for (int i = 0; i < (1 << Bits); ++i)
      info.Colors[i] = RGBQUAD{BYTE(80 + i), BYTE(80 + i), BYTE(80 + i), 0};
  if (Bits == 16) {
    // BI_BITFIELDS with 5-6-5 masks, so each 16-bit pixel reads as red, green and blue.
    info.Header.biCompression = BI_BITFIELDS;
    const DWORD masks[3] = {0xF800, 0x07E0, 0x001F};
    std::memcpy(info.Colors, masks, sizeof(masks));
  }
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
  // Row bytes rounded up to whole 32-bit words, times the rows: 7 pixels at 4 bits give (28 + 31)
  // / 32 * 4 = 4 bytes a row, 12 for three rows.
  const std::size_t size = std::size_t((Width * Bits + 31) / 32 * 4) * std::size_t(Height);
  for (std::size_t i = 0; i < size; ++i)
    static_cast<BYTE*>(bits)[i] = BYTE(i * 37 + 80);
  return section;
}

// Copies each row's padded width through ScanLine, so rows come top to bottom whatever the storage
// order.
std::vector<std::vector<BYTE>> Rows(TBitmap& B, int Bits)
{
  std::vector<std::vector<BYTE>> rows;
  const std::size_t bytes = std::size_t((B.Width() * Bits + 31) / 32 * 4);
  for (int y = 0; y < B.Height(); ++y) {
    const auto* row = static_cast<const BYTE*>(B.ScanLine(y));
    rows.emplace_back(row, row + bytes);
  }
  return rows;
}

// Reads the table through a memory DC holding the bitmap and cuts the vector to the count
// returned, leaving it empty for depths without a table.
std::vector<RGBQUAD> ColorTable(TBitmap& B)
{
  std::vector<RGBQUAD> table(256);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, B.Handle());
  table.resize(GetDIBColorTable(dc, 0, 256, table.data()));
  SelectObject(dc, old);
  DeleteDC(dc);
  return table;
}

bool SameTables(const std::vector<RGBQUAD>& A, const std::vector<RGBQUAD>& B)
{
  // memcmp runs only when there is data, so two empty tables match.
  return A.size() == B.size() && (A.empty() || std::memcmp(A.data(), B.data(), A.size() * sizeof(RGBQUAD)) == 0);
}

}  // namespace

TEST(BitmapTest, PixelFormatsGiveTheirRowLayoutAndKeepColours)
{
  struct Case {
    TPixelFormat Format;
    int Bits;
    TColor Written;
  } cases[] = {
      {pf1bit, 1, clBlack}, {pf4bit, 4, clRed},    {pf8bit, 8, clRed},     {pf15bit, 16, clRed},
      {pf16bit, 16, clRed}, {pf24bit, 24, clRed}, {pf32bit, 32, clRed},
  };
  for (const Case& c : cases) {
    TBitmap b;
    b.SetPixelFormat(c.Format);
    b.SetSize(13, 3);
    EXPECT_EQ(b.PixelFormat(), c.Format);
    EXPECT_EQ(b.HandleType(), bhDIB);
    auto* row0 = static_cast<std::uint8_t*>(b.ScanLine(0));
    auto* row1 = static_cast<std::uint8_t*>(b.ScanLine(1));
    // Consecutive rows lie one padded stride apart: 13 pixels at 24 bits give (312 + 31) / 32 * 4
    // = 40 bytes, at 1 bit 4 bytes.
    EXPECT_EQ(row1 - row0, (13 * c.Bits + 31) / 32 * 4) << int(c.Format);
    b.Canvas()->SetPixels(5, 1, c.Written);
    TColor read = b.Canvas()->Pixels(5, 1);
    // Both 16-bit formats keep red in five bits, so only a near-full red is required.
    if (c.Bits == 16)
      EXPECT_GE(Red(read), 0xF0) << int(c.Format);
    else
      EXPECT_EQ(read, c.Written) << int(c.Format);
    EXPECT_EQ(b.Canvas()->Pixels(4, 1), clWhite) << int(c.Format);  // new pixels take the brush
  }
}

TEST(BitmapTest, ScanLineWritesShowThroughTheCanvas)
{
  TBitmap b;
  b.SetPixelFormat(pf24bit);
  b.SetSize(4, 3);
  auto* row = static_cast<std::uint8_t*>(b.ScanLine(2));
  row[3] = 0x10;  // pixel 1: blue, green, red
  row[4] = 0x20;
  row[5] = 0x30;
  EXPECT_EQ(b.Canvas()->Pixels(1, 2), TColor(RGB(0x30, 0x20, 0x10)));
  // Rows run from 0 to Height - 1; 3 and -1 both raise EInvalidGraphic.
  EXPECT_THROW(b.ScanLine(3), EInvalidGraphic);
  EXPECT_THROW(b.ScanLine(-1), EInvalidGraphic);
}

TEST(BitmapTest, ScanLineCountsRowsFromTheTopWhateverTheRowOrder)
{
  // Red over blue, three ways to a bitmap whose rows are stored bottom-up.
  TBitmap drawn;
  drawn.SetPixelFormat(pf24bit);
  drawn.SetSize(2, 2);
  Fill(drawn, clRed);
  drawn.Canvas()->Brush()->SetColor(clBlue);
  drawn.Canvas()->FillRect(TRect(0, 1, 2, 2));
  TMemoryStream file;
  drawn.SaveToStream(&file);

  TBitmap loaded, section, dormant;
  file.SetPosition(0);
  loaded.LoadFromStream(&file);
  // A bottom-up section whose pattern is painted over with the same red and blue rows.
  section.SetHandle(PatternSection(2, 2, 24, true));
  section.Canvas()->Brush()->SetColor(clRed);
  section.Canvas()->FillRect(TRect(0, 0, 2, 1));
  section.Canvas()->Brush()->SetColor(clBlue);
  section.Canvas()->FillRect(TRect(0, 1, 2, 2));
  dormant.Assign(&drawn);
  // Dormant releases the handle; the next ScanLine must rebuild it with rows in the same order.
  dormant.Dormant();
  struct Case {
    const char* Name;
    TBitmap* Bitmap;
  } cases[] = {{"loaded from a file", &loaded}, {"a bottom-up section", &section}, {"back from dormant", &dormant}};
  for (const Case& c : cases) {
    const auto* top = static_cast<const BYTE*>(c.Bitmap->ScanLine(0));
    const auto* bottom = static_cast<const BYTE*>(c.Bitmap->ScanLine(1));
    // Bytes go blue, green, red, so 0, 0, 0xFF is red.
    EXPECT_EQ((std::vector<BYTE>(top, top + 3)), (std::vector<BYTE>{0, 0, 0xFF})) << c.Name;  // red
    EXPECT_EQ((std::vector<BYTE>(bottom, bottom + 3)), (std::vector<BYTE>{0xFF, 0, 0})) << c.Name;  // blue
    auto* row = static_cast<BYTE*>(c.Bitmap->ScanLine(0));
    // Pixel 1 of row 0 becomes pure green, which must show through the canvas and leave row 1
    // blue.
    row[3] = 0, row[4] = 0xFF, row[5] = 0;
    EXPECT_EQ(c.Bitmap->Canvas()->Pixels(1, 0), clLime) << c.Name;
    EXPECT_EQ(c.Bitmap->Canvas()->Pixels(1, 1), clBlue) << c.Name;
  }
}

TEST(BitmapTest, ChangingFormatsConvertsThePicture)
{
  TBitmap b;
  b.SetPixelFormat(pf24bit);
  b.SetSize(3, 1);
  b.Canvas()->SetPixels(0, 0, clRed);
  b.Canvas()->SetPixels(1, 0, clLime);
  b.Canvas()->SetPixels(2, 0, clWhite);
  // Down to 8 bits, red and lime survive exactly.
  b.SetPixelFormat(pf8bit);
  EXPECT_EQ(b.Canvas()->Pixels(0, 0), clRed);
  EXPECT_EQ(b.Canvas()->Pixels(1, 0), clLime);
  // Monochrome means pf1bit: red maps to black, white stays white.
  b.SetMonochrome(true);
  EXPECT_EQ(b.PixelFormat(), pf1bit);
  EXPECT_EQ(b.Canvas()->Pixels(0, 0), clBlack);
  EXPECT_EQ(b.Canvas()->Pixels(2, 0), clWhite);
  EXPECT_THROW(b.SetPixelFormat(pfCustom), EInvalidGraphic);
}

TEST(BitmapTest, AssignSharesUntilEitherChanges)
{
  TBitmap a, b;
  a.SetPixelFormat(pf32bit);
  a.SetSize(4, 4);
  Fill(a, clRed);
  int changes = 0;
  struct Counter {
    int* N;
    void Changed(TObject*) { ++*N; }
  } counter{&changes};
  b.OnChange = TNotifyEvent(&counter, &Counter::Changed);
  // Assign fires OnChange once and leaves both bitmaps on the same handle.
  b.Assign(&a);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(b.Handle(), a.Handle());
  // The first write gives b a handle of its own: a keeps red at (1, 1) and the rest of b keeps a's
  // picture.
  b.Canvas()->SetPixels(1, 1, clGreen);
  EXPECT_NE(b.Handle(), a.Handle());
  EXPECT_EQ(a.Canvas()->Pixels(1, 1), clRed);
  EXPECT_EQ(b.Canvas()->Pixels(1, 1), clGreen);
  EXPECT_EQ(b.Canvas()->Pixels(2, 2), clRed);
  // At least one more notification for the write; the exact count is not fixed.
  EXPECT_GE(changes, 2);
  // Rows written through ScanLine do not reach the other bitmap either.
  TBitmap c;
  c.Assign(&a);
  // In 32 bits the low byte is blue, so pixel (0, 0) turns blue in c only.
  static_cast<std::uint32_t*>(c.ScanLine(0))[0] = 0x0000FF;
  EXPECT_EQ(c.Canvas()->Pixels(0, 0), clBlue);
  EXPECT_EQ(a.Canvas()->Pixels(0, 0), clRed);
}

TEST(BitmapTest, ACopyKeepsEveryPixelItsTableAndItsPalette)
{
  // The copy stops sharing at its first ScanLine: what it gets then must be
  // the source's picture byte for byte, whatever the depth and row order.
  struct Case {
    int Bits;
    bool BottomUp;
  } cases[] = {{1, false}, {4, true}, {8, false}, {8, true}, {16, false}, {24, true}, {32, false}};
  for (const Case& c : cases) {
    TBitmap source;
    source.SetHandle(PatternSection(7, 3, c.Bits, c.BottomUp));
    if (c.Bits == 8) {
      // Version 0x300 and one grey entry of 80, which the copy's palette must keep.
      LOGPALETTE grey{0x300, 1, {{80, 80, 80, 0}}};
      source.SetPalette(CreatePalette(&grey));
    }
    // Taken before the copy exists, so the final check sees whether the source changed.
    const auto rows = Rows(source, c.Bits);
    const auto table = ColorTable(source);
    TBitmap copy;
    copy.Assign(&source);
    EXPECT_EQ(Rows(copy, c.Bits), rows) << c.Bits << " bits";
    EXPECT_TRUE(SameTables(ColorTable(copy), table)) << c.Bits << " bits";
    EXPECT_EQ(copy.PixelFormat(), source.PixelFormat()) << c.Bits << " bits";
    if (c.Bits == 8) {
      ASSERT_NE(copy.Palette(), nullptr);
      // The copy holds its own palette handle.
      EXPECT_NE(copy.Palette(), source.Palette());
      PALETTEENTRY entry{};
      EXPECT_EQ(GetPaletteEntries(copy.Palette(), 0, 1, &entry), 1u);
      EXPECT_EQ(entry.peRed, 80);
    }
    // And the source is left as it was.
    EXPECT_EQ(Rows(source, c.Bits), rows) << c.Bits << " bits";
  }
}

TEST(BitmapTest, ResizingKeepsTheTopLeftAndFillsWithTheBrush)
{
  TBitmap b;
  b.SetPixelFormat(pf24bit);
  b.SetSize(2, 2);
  Fill(b, clRed);
  b.Canvas()->Brush()->SetColor(clYellow);
  // Growing to 3 by 3 keeps the red 2 by 2 in the top-left and fills the new row and column with
  // the yellow brush.
  b.SetSize(3, 3);
  EXPECT_EQ(b.Canvas()->Pixels(1, 1), clRed);
  EXPECT_EQ(b.Canvas()->Pixels(2, 2), clYellow);
  EXPECT_EQ(b.PixelFormat(), pf24bit);
}

TEST(BitmapTest, TransparentDrawingSkipsTheTransparentColour)
{
  TBitmap sprite;
  sprite.SetPixelFormat(pf24bit);
  sprite.SetSize(3, 2);
  Fill(sprite, clFuchsia);
  sprite.Canvas()->SetPixels(1, 0, clBlue);
  sprite.Canvas()->SetPixels(1, 1, clBlue);
  sprite.SetTransparent(true);
  EXPECT_EQ(sprite.TransparentMode(), tmAuto);
  // tmAuto takes the colour of the bottom-left pixel.
  EXPECT_EQ(sprite.TransparentColor(), clFuchsia);  // the bottom-left pixel

  TBitmap screen;
  screen.SetPixelFormat(pf32bit);
  screen.SetSize(8, 4);
  Fill(screen, clGreen);
  // Drawn at (1, 1): sprite (0, 0) is fuchsia and leaves screen (1, 1) green, blue sprite (1, 0)
  // lands on (2, 1), fuchsia sprite (2, 1) leaves (3, 2) green.
  screen.Canvas()->Draw(1, 1, &sprite);
  EXPECT_EQ(screen.Canvas()->Pixels(1, 1), clGreen);
  EXPECT_EQ(screen.Canvas()->Pixels(2, 1), clBlue);
  EXPECT_EQ(screen.Canvas()->Pixels(3, 2), clGreen);

  // A fixed colour instead, and stretched: the blue column becomes transparent.
  sprite.SetTransparentColor(clBlue);
  // Setting a colour switches the mode to tmFixed.
  EXPECT_EQ(sprite.TransparentMode(), tmFixed);
  Fill(screen, clGreen);
  // 3 by 2 stretched to 6 by 4 doubles each pixel: the now-transparent blue column covers screen
  // columns 2 and 3, which stay green, while columns 0 and 5 show fuchsia.
  screen.Canvas()->StretchDraw(TRect(0, 0, 6, 4), &sprite);
  EXPECT_EQ(screen.Canvas()->Pixels(0, 0), clFuchsia);
  EXPECT_EQ(screen.Canvas()->Pixels(2, 3), clGreen);
  EXPECT_EQ(screen.Canvas()->Pixels(3, 3), clGreen);
  EXPECT_EQ(screen.Canvas()->Pixels(5, 3), clFuchsia);

  // Opaque drawing copies every pixel.
  sprite.SetTransparent(false);
  screen.Canvas()->Draw(0, 0, &sprite);
  EXPECT_EQ(screen.Canvas()->Pixels(1, 0), clBlue);

  // Rows written through ScanLine count for the next transparent drawing.
  sprite.SetTransparent(true);
  Fill(screen, clGreen);
  screen.Canvas()->Draw(0, 0, &sprite);
  // Blue is still the transparent colour, so (1, 0) stays green.
  EXPECT_EQ(screen.Canvas()->Pixels(1, 0), clGreen);
  auto* row = static_cast<std::uint8_t*>(sprite.ScanLine(0));
  row[3] = 0xFF;  // pixel 1 becomes fuchsia (blue, green, red)
  row[4] = 0x00;
  row[5] = 0xFF;
  Fill(screen, clGreen);
  screen.Canvas()->Draw(0, 0, &sprite);
  // The new fuchsia pixel is drawn; (1, 1), still blue, stays transparent.
  EXPECT_EQ(screen.Canvas()->Pixels(1, 0), clFuchsia);
  EXPECT_EQ(screen.Canvas()->Pixels(1, 1), clGreen);
}

TEST(BitmapTest, StreamsHoldExactlyOneFileAndRefuseGarbage)
{
  TBitmap b;
  b.SetPixelFormat(pf24bit);
  b.SetSize(5, 3);
  Fill(b, clNavy);
  b.Canvas()->SetPixels(4, 2, clYellow);
  TMemoryStream stream;
  b.SaveToStream(&stream);
  const char marker[] = "NEXT";
  // Four bytes after the bitmap: loading must read exactly one file and leave them.
  stream.WriteBuffer(marker, 4);
  stream.SetPosition(0);
  TBitmap copy;
  copy.LoadFromStream(&stream);
  EXPECT_EQ(stream.Size() - stream.Position(), 4);
  EXPECT_EQ(copy.Width(), 5);
  EXPECT_EQ(copy.PixelFormat(), pf24bit);
  EXPECT_EQ(copy.Canvas()->Pixels(4, 2), clYellow);
  EXPECT_EQ(copy.Canvas()->Pixels(0, 0), clNavy);

  // A signature alone, a wrong signature, and a file header followed by nothing but 0xFF bytes are
  // all refused.
  for (std::string garbage : {std::string("BM"), std::string("XX") + std::string(60, '\0'),
                              std::string("BM\x40\0\0\0\0\0\0\0\x36\0\0\0", 14) + std::string(50, '\xFF')}) {
    TMemoryStream bad;
    bad.WriteBuffer(garbage.data(), Integer(garbage.size()));
    bad.SetPosition(0);
    TBitmap target;
    EXPECT_THROW(target.LoadFromStream(&bad), EInvalidGraphic);
  }
}

TEST(BitmapTest, DormantBitmapComesBackWhenUsed)
{
  TBitmap b;
  b.SetPixelFormat(pf8bit);
  b.SetSize(3, 3);
  Fill(b, clTeal);
  b.Dormant();
  // Reading a pixel brings the handle back with its colour and its 8-bit format.
  EXPECT_FALSE(b.HandleAllocated());
  EXPECT_EQ(b.Canvas()->Pixels(2, 2), clTeal);
  EXPECT_EQ(b.PixelFormat(), pf8bit);
}

TEST(BitmapTest, PictureLoadsByRegisteredExtension)
{
  std::string path = ::testing::TempDir() + "picture_test.bmp";
  {
    TBitmap b;
    b.SetPixelFormat(pf24bit);
    b.SetSize(2, 2);
    Fill(b, clMaroon);
    b.SaveToFile(path);
  }
  TPicture picture;
  // The .bmp extension picks TBitmap.
  picture.LoadFromFile(path);
  ASSERT_NE(dynamic_cast<TBitmap*>(picture.Graphic()), nullptr);
  EXPECT_EQ(picture.Bitmap()->Canvas()->Pixels(1, 1), clMaroon);
  try {
    picture.LoadFromFile("image.xyz");
    FAIL() << "unknown extension accepted";
  } catch (const EInvalidGraphic& e) {
    EXPECT_EQ(e.Message(), "Extension de fichier image inconnue (.xyz)");
  }
  // A decoder registered later takes its extension (the latest one wins).
  TGraphicClass factory = []() -> TGraphic* { return new TBitmap; };
  // Registered as XYZ and found as xyz: the lookup ignores case.
  TPicture::RegisterFileFormat("XYZ", "Test", factory);
  EXPECT_EQ(TPicture::FindGraphicClass("xyz"), factory);
  // Unregistering by class removes the extension again.
  TPicture::UnregisterGraphicClass(factory);
  EXPECT_EQ(TPicture::FindGraphicClass("xyz"), nullptr);
  std::remove(path.c_str());
}
