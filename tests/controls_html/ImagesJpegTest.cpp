/*
 * Checks the JPEG decoder against the djpeg tool's output for the same corpus files, then checks
 * 8-bit output mapped onto a given palette, and how the decoder handles malformed, oversized,
 * scan-flooded and truncated input. Each test reads the file's bytes through a byte-view stream
 * into a fresh decoder. Pixels are compared as 0x00RRGGBB values from the shared test support.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "ImageTestSupport.h"
#include "controls/html/images/BitmapHelpers.h"
#include "controls/html/images/ByteViewStream.h"
#include "controls/html/images/JpegMod.h"
#include "platform/classes/graphics/Bitmap.h"
#include "platform/classes/graphics/Picture.h"
#include "platform/win/gdi/gdi.h"

using namespace image_test;

namespace {

// djpeg's PNM output of a file: the pixels as 0x00RRGGBB (grey as r = g = b).
std::vector<std::uint32_t> Djpeg(const std::string& Path, int& Width, int& Height)
{
  const std::string command = "djpeg -pnm '" + Path + "'";
  FILE* pipe = popen(command.c_str(), "r");
  std::vector<std::uint32_t> out;
  if (!pipe)
    return out;
  char kind[3] = {};
  int max = 0;
  // The PNM header is magic, width, height and maximum value. A short read leaves the result
  // empty, so the caller's emptiness check fails.
  if (std::fscanf(pipe, "%2s %d %d %d", kind, &Width, &Height, &max) == 4) {
    // Skips the single whitespace byte that ends the header, so the raster starts at the next
    // read.
    std::fgetc(pipe);
    const bool grey = std::string(kind) == "P5";
    for (long i = 0; i < long(Width) * Height; ++i) {
      // P5 holds one byte per pixel, copied into all three channels. P6 holds R, G and B in turn.
      const int r = std::fgetc(pipe), g = grey ? r : std::fgetc(pipe), b = grey ? r : std::fgetc(pipe);
      out.push_back(std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b));
    }
  }
  pclose(pipe);
  return out;
}

}  // namespace

TEST(ImagesJpegTest, DecodesAsDjpegDoes)
{
  for (const char* name : {"jpeg/photo-640x480.jpg", "jpeg/photo-640x480-progressive.jpg", "jpeg/grey-640x480.jpg",
                           "smileys/smiley03.jpg"}) {
    const std::string path = CorpusFile(name);
    int w = 0, h = 0;
    const std::vector<std::uint32_t> want = Djpeg(path, w, h);
    ASSERT_FALSE(want.empty()) << name;
    const TBytes data = ReadFile(path);
    TByteViewStream stream(data.data(), data.size());
    TJpegMod jpeg;
    jpeg.LoadFromStream(&stream);
    EXPECT_EQ(jpeg.Width(), w);
    EXPECT_EQ(jpeg.Height(), h);
    // Only the greyscale corpus file has grey in its name, so only it may report Grayscale.
    EXPECT_EQ(jpeg.Grayscale(), std::string(name).find("grey") != std::string::npos);
    EXPECT_EQ(Pixels(jpeg.Bitmap()), want) << name;
  }
}

TEST(ImagesJpegTest, EightBitOutputUsesTheGivenPalette)
{
  const TBytes data = ReadFile(CorpusFile("smileys/smiley07.jpg"));
  TByteViewStream stream(data.data(), data.size());
  TJpegMod jpeg;
  jpeg.LoadFromStream(&stream);
  jpeg.SetPixelFormat(jf8Bit);
  std::vector<PALETTEENTRY> entries;
  // The entries form a 3x3x3 cube with channel levels 0, 127 and 254. For example, i = 14 gives
  // 127, 127, 254.
  for (int i = 0; i < 27; ++i)
    entries.push_back(PALETTEENTRY{BYTE(i / 9 * 127), BYTE(i / 3 % 3 * 127), BYTE(i % 3 * 127), 0});
  HPALETTE palette = PaletteFromEntries(entries.data(), int(entries.size()));
  jpeg.SetPalette(palette);
  DeleteObject(palette);
  TBitmap* bitmap = jpeg.Bitmap();
  EXPECT_EQ(bitmap->PixelFormat(), pf8bit);
  for (std::uint32_t p : Pixels(bitmap)) {
    const std::uint32_t r = p >> 16, g = (p >> 8) & 0xFF, b = p & 0xFF;
    // Every output pixel must be one of the cube's colours, so each of its channels is a multiple
    // of 127.
    EXPECT_TRUE(r % 127 == 0 && g % 127 == 0 && b % 127 == 0) << std::hex << p;
  }
}

TEST(ImagesJpegTest, HostileData)
{
  struct Case {
    const char* Name;
    TBytes Data;
  } cases[] = {
      {"not jpeg", TBytes(100, 7)},
      {"markers only", TBytes{0xFF, 0xD8, 0xFF, 0xD9}},
      // A frame header of 65000 x 65000: refused before anything is allocated.
      {"huge", TBytes{0xFF, 0xD8, 0xFF, 0xC0, 0, 11, 8, 0xFD, 0xE8, 0xFD, 0xE8, 1, 1, 0x11, 0, 0xFF, 0xD9}},
  };
  for (const Case& c : cases) {
    TByteViewStream stream(c.Data.data(), c.Data.size());
    TJpegMod jpeg;
    EXPECT_THROW(
        {
          jpeg.LoadFromStream(&stream);
          jpeg.DIBNeeded();
        },
        EInvalidGraphic)
        << c.Name;
  }
  // Scans past a hundred: each costs a pass over the whole picture, so a
  // file of thousands of empty ones would hold the decoder for minutes. The
  // progressive photo's DC refinement scan is appended without data.
  TBytes scans = ReadFile(CorpusFile("jpeg/photo-640x480-progressive.jpg"));
  TBytes refine;
  for (std::size_t i = 2; i + 4 < scans.size() && refine.empty();) {
    // The segment length is big-endian and counts its own two bytes but not the marker, so the
    // segment's last byte is at i + 1 + length.
    const std::size_t length = std::size_t(scans[i + 2]) << 8 | scans[i + 3];
    // The last three bytes of a scan header are Ss, Se and the Ah/Al byte.
    if (scans[i + 1] == 0xDA && scans[i + length - 1] == 0 && scans[i + length] == 0 && scans[i + length + 1] > 0)
      refine.assign(scans.begin() + long(i), scans.begin() + long(i + 2 + length));  // Ss 0, Se 0, Ah above 0
    if (scans[i + 1] != 0xDA) {
      i += 2 + length;
      continue;
    }
    // Skips the entropy-coded data. 0xFF 0x00 is a stuffed byte and 0xFF 0xD0 to 0xD7 are restart
    // markers, so only another marker stops the walk.
    for (i += 2 + length; i + 1 < scans.size() && (scans[i] != 0xFF || scans[i + 1] == 0 || (scans[i + 1] & 0xF8) == 0xD0);)
      ++i;
  }
  ASSERT_FALSE(refine.empty());
  scans.resize(scans.size() - 2);  // the end marker
  // A hundred copies on top of the file's own scans take the count past a hundred.
  for (int i = 0; i < 100; ++i)
    scans.insert(scans.end(), refine.begin(), refine.end());
  scans.insert(scans.end(), {0xFF, 0xD9});
  TByteViewStream endless(scans.data(), scans.size());
  TJpegMod refused;
  EXPECT_THROW(
      {
        refused.LoadFromStream(&endless);
        refused.DIBNeeded();
      },
      EInvalidGraphic);

  // A truncated file is not a failure: its missing rows are grey.
  TBytes data = ReadFile(CorpusFile("jpeg/photo-640x480.jpg"));
  data.resize(data.size() / 2);
  TByteViewStream stream(data.data(), data.size());
  TJpegMod jpeg;
  jpeg.LoadFromStream(&stream);
  // The height from the frame header stands even though half the data is gone.
  EXPECT_EQ(jpeg.Bitmap()->Height(), 480);
  EXPECT_NE(TPicture::FindGraphicClass("JPG"), nullptr);
}
