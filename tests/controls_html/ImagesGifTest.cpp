#include <gtest/gtest.h>

#include <memory>

#include "ImageTestSupport.h"
#include "controls/html/images/ByteViewStream.h"
#include "controls/html/images/GIFImage.h"
#include "controls/html/images/Gif.h"
#include "controls/html/images/GifErrors.h"
#include "platform/classes/graphics/Bitmap.h"
#include "platform/classes/graphics/Brush.h"
#include "platform/classes/graphics/Canvas.h"

using namespace image_test;

namespace {

// Codes packed least significant bit first, each with its width.
TBytes PackCodes(const std::vector<std::pair<int, int>>& Codes)
{
  TBytes out;
  std::uint32_t buffer = 0;
  int have = 0;
  for (auto [code, bits] : Codes) {
    buffer |= std::uint32_t(code) << have;
    have += bits;
    while (have >= 8) {
      out.push_back(std::uint8_t(buffer));
      buffer >>= 8;
      have -= 8;
    }
  }
  if (have)
    out.push_back(std::uint8_t(buffer));
  return out;
}

TBytes SubBlocks(const TBytes& Data)
{
  TBytes out;
  for (std::size_t i = 0; i < Data.size(); i += 255) {
    const std::size_t n = std::min<std::size_t>(255, Data.size() - i);
    out.push_back(std::uint8_t(n));
    out.insert(out.end(), Data.begin() + long(i), Data.begin() + long(i + n));
  }
  out.push_back(0);
  return out;
}

void Put16(TBytes& B, int V)
{
  B.push_back(std::uint8_t(V));
  B.push_back(std::uint8_t(V >> 8));
}

// "GIF89a", the screen and a global table of four colours: black, red, green, blue.
TBytes Header(int W, int H, const char* Signature = "GIF89a")
{
  TBytes b(Signature, Signature + 6);
  Put16(b, W);
  Put16(b, H);
  b.insert(b.end(), {0x81, 0, 0});
  b.insert(b.end(), {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255});
  return b;
}

// Graphic control: disposal, transparent index (-1 none), delay.
TBytes Control(int Disposal, int Transparent, int Delay = 0)
{
  TBytes b = {0x21, 0xF9, 4, std::uint8_t(Disposal << 2 | (Transparent >= 0 ? 1 : 0))};
  Put16(b, Delay);
  b.push_back(std::uint8_t(Transparent < 0 ? 0 : Transparent));
  b.push_back(0);
  return b;
}

// An image of minimum code size 2 whose pixels are given as root codes, each
// after a clear code so that the code width stays 3.
TBytes Image(int Left, int Top, int W, int H, const std::vector<int>& Values)
{
  TBytes b = {0x2C};
  Put16(b, Left);
  Put16(b, Top);
  Put16(b, W);
  Put16(b, H);
  b.push_back(0);
  b.push_back(2);
  std::vector<std::pair<int, int>> codes;
  for (int v : Values) {
    codes.push_back({4, 3});
    codes.push_back({v, 3});
  }
  codes.push_back({5, 3});
  const TBytes sub = SubBlocks(PackCodes(codes));
  b.insert(b.end(), sub.begin(), sub.end());
  return b;
}

TBytes Join(std::initializer_list<TBytes> Parts)
{
  TBytes out;
  for (const TBytes& p : Parts)
    out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Loads; answers the error text or "".
std::string LoadGif(TGif& Gif, const TBytes& Data)
{
  TByteViewStream stream(Data.data(), Data.size());
  try {
    Gif.LoadGif(&stream);
    return "";
  } catch (const Exception& e) {
    return e.Message();
  }
}

TBytes WithData(int MinCodeSize, const std::vector<std::pair<int, int>>& Codes, int W, int H)
{
  TBytes b = Header(W, H);
  b.push_back(0x2C);
  Put16(b, 0);
  Put16(b, 0);
  Put16(b, W);
  Put16(b, H);
  b.push_back(0);
  b.push_back(std::uint8_t(MinCodeSize));
  const TBytes sub = SubBlocks(PackCodes(Codes));
  b.insert(b.end(), sub.begin(), sub.end());
  b.push_back(0x3B);
  return b;
}

}  // namespace

TEST(ImagesGifTest, FileStructure)
{
  const TBytes frame = Image(0, 0, 2, 1, {1, 2});
  struct Case {
    const char* Name;
    TBytes Data;
    std::string Error;
    int Frames;
  } cases[] = {
      {"lower case", Join({Header(2, 1, "gif89a"), frame, {0x3B}}), "", 1},
      {"no trailer", Join({Header(2, 1), frame, frame}), "", 2},
      {"stray zero", Join({Header(2, 1), frame, {0}, frame, {0x3B}}), "", 1},
      {"signature", Join({Header(2, 1, "GIF90a"), frame}), "TGif: Invalid GIF Signature Code", 0},
      {"no image", Join({Header(2, 1), {0x3B}}), "TGif: No Image Description", 0},
      {"bad block", Join({Header(2, 1), {0x77}}), "TGif: Unknown Graphics Operation Code", 0},
      {"unknown extension", Join({Header(2, 1), {0x21, 0x02, 0}, frame}), "TGif: unknown extension: 0002", 0},
      {"control size", Join({Header(2, 1), {0x21, 0xF9, 3, 0, 0, 0, 0}, frame}), "TGif: Invalid Extension Block Size", 0},
      {"truncated", Join({Header(2, 1), TBytes(frame.begin(), frame.end() - 3)}), "TGif: Unexpected end of file", 0},
  };
  for (const Case& c : cases) {
    TGif gif;
    EXPECT_EQ(LoadGif(gif, c.Data), c.Error) << c.Name;
    if (c.Error.empty()) {
      EXPECT_EQ(gif.ImageCount(), c.Frames) << c.Name;
    }
  }
  EXPECT_EQ(GifLastErrorIndex(), 24);
}

TEST(ImagesGifTest, FrameQueriesAndLoopCount)
{
  const TBytes netscape = {0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 2, 0, 0};
  TGif gif;
  ASSERT_EQ(LoadGif(gif, Join({Header(2, 1), netscape, Image(0, 0, 2, 1, {1, 2}), Control(4, 2, 7),
                            Image(1, 0, 1, 1, {3}), {0x3B}})),
            "");
  EXPECT_EQ(gif.LoopCount(), 2);
  EXPECT_EQ(gif.FrameDelay(0), 1);
  EXPECT_EQ(gif.FrameDisposal(0), 0);
  EXPECT_EQ(gif.FrameTransparentIndex(0), -1);
  EXPECT_EQ(gif.FrameDelay(1), 7);
  EXPECT_EQ(gif.FrameDisposal(1), 0);  // field 4: only its low two bits count
  EXPECT_EQ(gif.FrameTransparentIndex(1), 2);
  EXPECT_EQ(gif.FrameLeft(1), 1);
  EXPECT_TRUE(gif.AnyTransparent());
  EXPECT_THROW(gif.FrameWidth(2), EInvalidGraphicOperation);
}

TEST(ImagesGifTest, LzwData)
{
  // Minimum code size 2: clear 4, end 5, first width 3.
  std::vector<std::pair<int, int>> full = {{4, 3}};
  // Fill the table without a clear code: each code after the first adds an
  // entry; widths grow as the next free code reaches each power of two.
  int next = 6, width = 3, count = 0;
  full.push_back({0, width});
  ++count;
  while (next < 4096) {
    full.push_back({0, width});
    ++count;
    ++next;
    if (next >= (1 << width) && width < 12)
      ++width;
  }
  full.push_back({1, 12});
  full.push_back({3, 12});
  full.push_back({5, 12});
  count += 2;

  struct Case {
    const char* Name;
    TBytes Data;
    std::string Error;
    std::vector<std::uint8_t> Pixels;
  } cases[] = {
      // No clear code first: the next free code starts at 0, so a first code
      // other than 0 is past it; after a 0 each code may be at most the
      // next free one, which moves on by one code at a time.
      {"no clear", WithData(2, {{1, 3}, {1, 3}, {6, 3}, {5, 3}}, 4, 1), "TGif: Invalid LZW Data Format", {}},
      {"no clear, first 0", WithData(2, {{0, 3}, {1, 3}, {0, 3}, {5, 3}}, 3, 1), "", {0, 1, 0}},
      {"no clear, then past", WithData(2, {{0, 3}, {2, 3}}, 2, 1), "TGif: Invalid LZW Data Format", {}},
      // Codes are read to the end code, also after the last pixel.
      {"past next free", WithData(2, {{4, 3}, {1, 3}, {7, 3}}, 1, 1), "TGif: Invalid LZW Data Format", {}},
      {"longer than the picture", WithData(2, {{4, 3}, {1, 3}, {2, 3}, {3, 3}, {5, 4}}, 2, 1), "", {1, 2}},
      {"end after clear", WithData(2, {{4, 3}, {5, 3}}, 2, 1), "TGif: Invalid LZW Data Format", {}},
      {"code size", WithData(12, {{4096, 13}}, 1, 1), "TGif: Invalid LZW Code Size", {}},
      {"data ends early", WithData(2, {{4, 3}, {2, 3}}, 3, 1), "", {2, 0, 0}},
  };
  for (const Case& c : cases) {
    TGif gif;
    EXPECT_EQ(LoadGif(gif, c.Data), c.Error) << c.Name;
    if (c.Error.empty()) {
      EXPECT_EQ(gif.Image(0).Pixels, c.Pixels) << c.Name;
    }
  }
  TGif gif;
  ASSERT_EQ(LoadGif(gif, WithData(2, full, count, 1)), "");
  const auto& pixels = gif.Image(0).Pixels;
  EXPECT_EQ(pixels[std::size_t(count - 2)], 1);
  EXPECT_EQ(pixels[std::size_t(count - 1)], 3);
}

TEST(ImagesGifTest, StripComposesFramesAndDisposals)
{
  // Frame 0: red, blue with blue transparent, disposal 2; frame 1: green at (1, 0).
  TGif gif;
  ASSERT_EQ(LoadGif(gif, Join({Header(2, 1), Control(2, 3), Image(0, 0, 2, 1, {1, 3}), Image(1, 0, 1, 1, {2}), {0x3B}})),
            "");
  std::vector<TGif::TStrip> strips = gif.BuildStrips();
  ASSERT_EQ(strips.size(), 1u);
  TBitmap* strip = strips[0].Bitmap.get();
  TBitmap* mask = strips[0].Mask.get();
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(strip->Width(), 4);
  EXPECT_EQ(strip->PixelFormat(), pf24bit);
  EXPECT_EQ(Pixels(strip), (std::vector<std::uint32_t>{0xFF0000, 0x000000, 0xFF0000, 0x00FF00}));
  // Cell 1: frame 0's rectangle was disposed (transparent), its pixels kept.
  EXPECT_EQ(Pixels(mask), (std::vector<std::uint32_t>{0, 0xFFFFFF, 0xFFFFFF, 0}));

  // Disposal 3 puts back what was there before; disposal 2 without any
  // transparency paints the background colour (entry 0, black).
  TGif restore;
  ASSERT_EQ(LoadGif(restore, Join({Header(2, 1), Control(2, -1), Image(0, 0, 2, 1, {1, 1}), Control(3, -1),
                                Image(0, 0, 1, 1, {2}), Image(1, 0, 1, 1, {3}), {0x3B}})),
            "");
  std::vector<TGif::TStrip> strips2 = restore.BuildStrips();
  ASSERT_EQ(strips2.size(), 1u);
  EXPECT_EQ(strips2[0].Mask, nullptr);
  EXPECT_EQ(Pixels(strips2[0].Bitmap.get()), (std::vector<std::uint32_t>{0xFF0000, 0xFF0000, 0x00FF00, 0x000000, 0x000000,
                                                              0x0000FF}));
}

// A screen 12000 pixels wide holds two frames per strip: the third frame
// starts from the second one's cell in the first strip, with its disposal.
TEST(ImagesGifTest, CompositionCarriesOverIntoTheNextStrip)
{
  TGif gif;
  ASSERT_EQ(LoadGif(gif, Join({Header(12000, 1), Image(0, 0, 2, 1, {1, 2}), Control(3, -1), Image(0, 0, 1, 1, {3}),
                               Control(2, -1), Image(1, 0, 1, 1, {3}), Image(5, 0, 1, 1, {2}), {0x3B}})),
            "");
  ASSERT_EQ(gif.FramesPerStrip(), 2);
  std::vector<TGif::TStrip> strips = gif.BuildStrips();
  ASSERT_EQ(strips.size(), 2u);
  struct Expected {
    std::size_t Strip, Cell;
    std::uint32_t At0, At1, At5;
  } cells[] = {{0, 0, 0xFF0000, 0x00FF00, 0}, {0, 1, 0x0000FF, 0x00FF00, 0},
               {1, 0, 0xFF0000, 0x0000FF, 0}, {1, 1, 0xFF0000, 0x000000, 0x00FF00}};
  for (const Expected& e : cells) {
    SCOPED_TRACE(testing::Message() << "strip " << e.Strip << ", cell " << e.Cell);
    ASSERT_EQ(strips[e.Strip].Mask, nullptr);
    const std::vector<std::uint32_t> pixels = Pixels(strips[e.Strip].Bitmap.get());
    ASSERT_EQ(pixels.size(), 24000u);
    const std::size_t at = e.Cell * 12000;
    EXPECT_EQ(pixels[at], e.At0);
    EXPECT_EQ(pixels[at + 1], e.At1);
    EXPECT_EQ(pixels[at + 5], e.At5);
  }
}

TEST(ImagesGifTest, TheScreenIsTheDeclaredOneAndSizesAreCapped)
{
  // A frame wider than the screen: its pixels past the screen are left out,
  // in the decoder and in the animated picture.
  const TBytes wide = Join({Header(2, 2), Image(0, 0, 4, 1, {1, 2, 3, 1}), {0x3B}});
  TGif small;
  ASSERT_EQ(LoadGif(small, wide), "");
  EXPECT_EQ(small.ScreenWidth(), 2);
  EXPECT_EQ(small.ScreenHeight(), 2);
  const std::vector<TGif::TStrip> strips = small.BuildStrips();
  ASSERT_EQ(strips.size(), 1u);
  EXPECT_EQ(Pixels(strips[0].Bitmap.get()), (std::vector<std::uint32_t>{0xFF0000, 0x00FF00, 0, 0}));
  TByteViewStream stream(wide.data(), wide.size());
  bool still = false;
  std::unique_ptr<TGIFImage> picture(GifStreamToImage(still, &stream));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->Width(), 2);
  EXPECT_EQ(picture->Height(), 2);

  TBytes huge = Header(1, 1);
  huge.push_back(0x2C);
  Put16(huge, 0);
  Put16(huge, 0);
  Put16(huge, 0xFFFF);
  Put16(huge, 0xFFFF);
  huge.insert(huge.end(), {0, 2, 1, 0x4C, 0, 0x3B});
  TGif gif;
  EXPECT_EQ(LoadGif(gif, huge), "TGif: Value Out Of Range");

  // Frames past what the strips may hold in all are dropped, the first ones
  // kept.
  TBytes many = Header(4000, 4000);
  for (int i = 0; i < 20; ++i) {
    const TBytes f = Image(0, 0, 1, 1, {1});
    many.insert(many.end(), f.begin(), f.end());
  }
  many.push_back(0x3B);
  ASSERT_EQ(LoadGif(gif, many), "");
  EXPECT_EQ(gif.ImageCount(), 2);  // 2 screens of 4000 x 4000 fit 32 megapixels; 3 would not
  EXPECT_EQ(gif.FramesPerStrip(), 4);  // 4 of them would fit one bitmap of 64 megapixels
}

// A smiley of 8192 x 8192 in four frames (half a megabyte of file) would be
// gigabytes of strips: it is refused before anything is decoded.
TEST(ImagesGifTest, HugeSmileyIsRefusedBeforeDecoding)
{
  const TBytes data = ReadFile(CorpusFile("gif/huge-smiley-8192x8192x4.gif"));
  ASSERT_FALSE(data.empty());
  TGif gif;
  EXPECT_EQ(LoadGif(gif, data), "TGif: Value Out Of Range");
  EXPECT_EQ(gif.ImageCount(), 0);
}

// A logical screen 0 wide or 0 high is no error: the file loads as an empty
// picture (its frames read, none of their pixels shown), which composes no
// strip, draws nothing, animates and gives an empty still picture.
TEST(ImagesGifTest, AnEmptyScreenIsAnEmptyPicture)
{
  struct Case {
    const char* Name;
    int W, H;
    bool Animated;
  } cases[] = {{"0 wide", 0, 3, false}, {"0 high", 3, 0, false}, {"0 by 0, animated", 0, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const TBytes frame = Image(0, 0, 2, 1, {1, 2});
    const TBytes data = c.Animated ? Join({Header(c.W, c.H), Control(0, -1, 5), frame, frame, {0x3B}})
                                   : Join({Header(c.W, c.H), frame, {0x3B}});
    TGif gif;
    ASSERT_EQ(LoadGif(gif, data), "");
    EXPECT_EQ(gif.ImageCount(), c.Animated ? 2 : 1);
    EXPECT_EQ(gif.ScreenWidth(), c.W);
    EXPECT_EQ(gif.ScreenHeight(), c.H);
    EXPECT_TRUE(gif.BuildStrips().empty());

    TByteViewStream stream(data.data(), data.size());
    bool still = false;
    std::unique_ptr<TGIFImage> picture(GifStreamToImage(still, &stream));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(still, !c.Animated);
    EXPECT_EQ(picture->Width(), c.W);
    EXPECT_EQ(picture->Height(), c.H);
    EXPECT_EQ(picture->StripCount(), 0);
    ASSERT_NE(picture->StillBitmap(), nullptr);
    EXPECT_TRUE(picture->StillBitmap()->Empty());
    // Drawn stretched into a rectangle: the canvas keeps its colour.
    TBitmap canvas;
    canvas.SetPixelFormat(pf32bit);
    canvas.SetSize(4, 4);
    canvas.Canvas()->Brush()->SetColor(0x00FFFF);
    canvas.Canvas()->FillRect(TRect(0, 0, 4, 4));
    const std::vector<std::uint32_t> filled = Pixels(&canvas);
    picture->DrawFrame(canvas.Canvas(), 0, 0, 4, 4);
    EXPECT_EQ(Pixels(&canvas), filled);
    picture->SetAnimate(true);
    picture->StepAnimation(nullptr);
    picture->SetCurrentFrame(0);
    EXPECT_EQ(picture->CurrentFrame(), c.Animated ? 2 : 1);
    std::unique_ptr<TGIFImage> copy(new TGIFImage(picture.get()));
    copy->DrawFrame(canvas.Canvas(), 0, 0, 4, 4);
    EXPECT_EQ(Pixels(&canvas), filled);
  }
}
