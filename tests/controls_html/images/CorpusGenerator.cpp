// Writes the image corpus of the tests, benchmarks and fuzz seeds with
// Debian's libpng and giflib (and PPM/PGM sources that cjpeg turns into
// JPEG files): PNG in every colour type and depth, interlaced or not, GIF
// smileys and a long animation, BMP files of every depth.
//
//   html_image_corpus OUTPUT-FOLDER
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gif_lib.h>
#include <png.h>

namespace {

namespace fs = std::filesystem;

// A fixed pseudo-random sequence, so the corpus is the same on every machine.
struct TRandom {
  // Holds the whole generator state; the corpus stays reproducible because each writer seeds its
  // own TRandom and draws from it in a fixed order.
  std::uint32_t State;
  std::uint32_t Next()
  {
    // Linear congruential step modulo 2^32 through unsigned wrap-around; dropping the low 8 bits
    // skips the bits of shortest period, so callers get 24-bit values.
    State = State * 1664525u + 1013904223u;
    return State >> 8;
  }
};

// A picture of gradients and a little noise: realistic for filters.
std::uint16_t Sample(int X, int Y, int Channel, int Width, int Height, TRandom& R)
{
  // Horizontal and vertical ramps weighted per channel, e.g. X = Width-1, Y = 0 gives 255*1/3 = 85
  // for channel 0 and 255*3/3 = 255 for channel 2; the guards keep 1-pixel sizes from dividing by
  // zero.
  const int base = (X * 255 / (Width > 1 ? Width - 1 : 1) * (Channel + 1) + Y * 255 / (Height > 1 ? Height - 1 : 1) *
                    (3 - Channel)) / 3;
  // The ramp goes in the high byte (masked, so a sum above 255 wraps), noise in the low byte, and
  // about one call in five flips two high bits; each call consumes two values of R, so results
  // depend on call order.
  return std::uint16_t(((base & 0xFF) << 8) | (R.Next() & 0xFF)) ^ std::uint16_t((R.Next() % 5 == 0) ? 0x0300 : 0);
}

// Trns asks for a tRNS chunk (palette, grey or RGB only) and, for 8-bit RGB, pixels that hit its
// colour key; it returns false when the file cannot be opened or libpng reports an error.
bool WritePng(const fs::path& Path, int Width, int Height, int ColorType, int Depth, bool Interlace, int Trns,
              std::uint32_t Seed)
{
  FILE* f = std::fopen(Path.c_str(), "wb");
  if (!f)
    return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by longjmp to this point, so cleanup and the false result for any later
  // failure happen here.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, png_uint_32(Width), png_uint_32(Height), Depth, ColorType,
               Interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // Number of values one sample can take, capped at 256; 16-bit depth also gets 256, which here
  // sizes the palette and chooses the grey key.
  const int levels = 1 << (Depth > 8 ? 8 : Depth);
  if (ColorType == PNG_COLOR_TYPE_PALETTE) {
    std::vector<png_color> palette(static_cast<std::size_t>(levels));
    for (int i = 0; i < levels; ++i)
      palette[std::size_t(i)] = png_color{png_byte(i * 37), png_byte(255 - i * 11), png_byte(i * 91)};
    png_set_PLTE(png, info, palette.data(), levels);
    if (Trns) {
      // Entry 3 (or the last) fully transparent, entry 1 half.
      std::vector<png_byte> alpha(std::size_t(levels < 4 ? levels : 4), 255);
      alpha[alpha.size() - 1] = 0;
      if (alpha.size() > 2)
        alpha[1] = 128;
      png_set_tRNS(png, info, alpha.data(), int(alpha.size()), nullptr);
    }
  } else if (Trns && (ColorType == PNG_COLOR_TYPE_GRAY || ColorType == PNG_COLOR_TYPE_RGB)) {
    png_color_16 key{};
    // A 1-bit grey image can only key on 0 or 1, so 0 is chosen there and 1 at greater depths.
    key.gray = png_uint_16(levels > 2 ? 1 : 0);
    key.red = 200;
    key.green = 100;
    key.blue = 50;
    png_set_tRNS(png, info, nullptr, 0, &key);
  }
  png_write_info(png, info);
  // Samples per pixel from the PNG colour type: RGB 3, grey+alpha 2, RGBA 4, grey and palette 1.
  const int channels = ColorType == 2 ? 3 : ColorType == 4 ? 2 : ColorType == 6 ? 4 : 1;
  // Bits rounded up to bytes, e.g. width 5 at depth 2 with one channel is 10 bits, so 2 bytes.
  const std::size_t rowBytes = (std::size_t(Width) * std::size_t(channels) * std::size_t(Depth) + 7) / 8;
  // Zero-filled because sub-byte samples are OR-ed in and trailing padding bits must stay zero.
  std::vector<std::uint8_t> image(rowBytes * std::size_t(Height), 0);
  TRandom r{Seed};
  for (int y = 0; y < Height; ++y) {
    std::uint8_t* row = image.data() + std::size_t(y) * rowBytes;
    for (int x = 0; x < Width; ++x)
      for (int c = 0; c < channels; ++c) {
        std::uint16_t v = Sample(x, y, c, Width, Height, r);
        // Along every seventh diagonal the 8-bit RGB pixel takes exactly the key colour
        // 200,100,50, so the tRNS key has pixels to make transparent.
        if (Trns && ColorType == PNG_COLOR_TYPE_RGB && Depth == 8 && (x + y) % 7 == 0)
          v = std::uint16_t(c == 0 ? 200 << 8 : c == 1 ? 100 << 8 : 50 << 8);
        // Alpha cycles through 0, 0x5555, 0xAAAA and 0xFFFF by (x*3+y)%4, so every image has fully
        // transparent, partial and opaque pixels.
        if ((ColorType == 4 || ColorType == 6) && c == channels - 1)
          v = std::uint16_t(((x * 3 + y) % 4) * 0x5555);
        const std::size_t i = std::size_t(x) * std::size_t(channels) + std::size_t(c);
        if (Depth == 16) {
          row[2 * i] = std::uint8_t(v >> 8);
          row[2 * i + 1] = std::uint8_t(v);
        } else if (Depth == 8) {
          // At depth 8 the high byte is the sample, and for a palette image it is an index into
          // the full 256-entry palette.
          row[i] = std::uint8_t(v >> 8);
        } else {
          // Scales the high byte to 0..levels-1, which is also always a valid palette index at
          // depth below 8.
          const unsigned s = (v >> 8) * unsigned(levels) / 256;
          const std::size_t bit = i * std::size_t(Depth);
          // Packs the most significant sample first: depth 2 with i = 1 puts bit offset 2 at shift
          // 8-2-2 = 4.
          row[bit / 8] |= std::uint8_t(s << (8 - Depth - bit % 8));
        }
      }
  }
  std::vector<png_bytep> rows(static_cast<std::size_t>(Height));
  for (int y = 0; y < Height; ++y)
    rows[std::size_t(y)] = image.data() + std::size_t(y) * rowBytes;
  // png_write_image runs the Adam7 passes itself when the header asks for interlacing, so the
  // whole image is given once.
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
  return true;
}

// An animation: frames move a disc over a field; transparency and disposal
// vary with the seed.
bool WriteGif(const fs::path& Path, int Width, int Height, int Frames, std::uint32_t Seed, bool Loop,
              bool Interlace)
{
  int error = 0;
  // The false argument lets an existing file be overwritten instead of failing.
  GifFileType* gif = EGifOpenFileName(Path.c_str(), false, &error);
  if (!gif)
    return false;
  // Requests GIF89a, which the graphics control and application extensions below need.
  EGifSetGifVersion(gif, true);
  TRandom r{Seed};
  GifColorType colors[256];
  for (int i = 0; i < 256; ++i)
    colors[i] = GifColorType{GifByteType(i * 7), GifByteType(255 - i), GifByteType(i * 13)};
  ColorMapObject* map = GifMakeMapObject(256, colors);
  // Colour resolution 8 and background index 0.
  EGifPutScreenDesc(gif, Width, Height, 8, 0, map);
  if (Loop) {
    const GifByteType netscape[] = "NETSCAPE2.0";
    const GifByteType loops[3] = {1, GifByteType(Seed % 3), 0};
    EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE);
    // Only the 11 characters go out; the literal's terminating NUL is not written.
    EGifPutExtensionBlock(gif, 11, netscape);
    // Sub-block id 1 followed by a little-endian loop count of Seed % 3, where 0 asks for endless
    // looping.
    EGifPutExtensionBlock(gif, 3, loops);
    EGifPutExtensionTrailer(gif);
  }
  // Even seeds make index 0 transparent in every frame.
  const bool transparent = Seed % 2 == 0;
  for (int k = 0; k < Frames; ++k) {
    GraphicsControlBlock gcb{};
    // Disposal methods 0 to 3 rotate frame by frame, starting from the seed.
    gcb.DisposalMode = int((Seed + unsigned(k)) % 4);
    gcb.DelayTime = int(r.Next() % 12);
    gcb.TransparentColor = transparent ? 0 : NO_TRANSPARENT_COLOR;
    GifByteType ext[4];
    EGifGCBToExtension(&gcb, ext);
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext);
    // Later frames cover part of the screen only.
    const int left = k == 0 ? 0 : int(r.Next() % unsigned(Width / 2 + 1));
    const int top = k == 0 ? 0 : int(r.Next() % unsigned(Height / 2 + 1));
    const int w = k == 0 ? Width : Width - left, h = k == 0 ? Height : Height - top;
    EGifPutImageDesc(gif, left, top, w, h, Interlace, nullptr);
    std::vector<GifPixelType> rows(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    // The disc centre moves 5 pixels per frame and wraps modulo Width.
    const int cx = (k * 5) % Width, cy = Height / 2, rad = Width / 3 + 1;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const int dx = left + x - cx, dy = top + y - cy;
        // Inside the disc indices 1..200 vary with frame and column; outside, with transparency
        // on, two pixels in three are index 0, the rest 220..249 by row.
        GifPixelType v = dx * dx + dy * dy < rad * rad ? GifPixelType(1 + (k * 17 + x / 3) % 200)
                                                       : GifPixelType(transparent && (x + y + k) % 3 ? 0 : 220 + y % 30);
        rows[std::size_t(y) * std::size_t(w) + std::size_t(x)] = v;
      }
    if (Interlace) {
      // The four GIF interlace passes: every 8th row from 0, every 8th from 4, every 4th from 2,
      // every 2nd from 1; rows are handed over in that order because the descriptor declares the
      // frame interlaced.
      static const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
      for (int pass = 0; pass < 4; ++pass)
        for (int y = start[pass]; y < h; y += step[pass])
          EGifPutLine(gif, rows.data() + std::size_t(y) * std::size_t(w), w);
    } else {
      for (int y = 0; y < h; ++y)
        EGifPutLine(gif, rows.data() + std::size_t(y) * std::size_t(w), w);
    }
  }
  GifFreeMapObject(map);
  // Success depends only on the file closing cleanly.
  return EGifCloseFile(gif, &error) == GIF_OK;
}

// A hostile smiley: a yellow face on a screen of Size x Size in four frames
// of the whole screen (transparent corners, each frame another mouth). A few
// colours in long runs: a few hundred kilobytes that ask for gigabytes once
// composed.
bool WriteHugeSmiley(const fs::path& Path, int Size, int Frames)
{
  int error = 0;
  GifFileType* gif = EGifOpenFileName(Path.c_str(), false, &error);
  if (!gif)
    return false;
  EGifSetGifVersion(gif, true);
  GifColorType colors[4] = {{255, 255, 255}, {255, 220, 0}, {0, 0, 0}, {200, 30, 30}};
  ColorMapObject* map = GifMakeMapObject(4, colors);
  // Colour resolution 2 is enough for 4 entries: 0 white (made transparent below), 1 yellow face,
  // 2 black eyes, 3 red mouth.
  EGifPutScreenDesc(gif, Size, Size, 2, 0, map);
  // For Size 8192: centre 4096, face radius 3686, eye radius 512.
  const long long c = Size / 2, face = Size * 45LL / 100, eye = Size / 16;
  // One row buffer reused for every line; each pixel of it is rewritten before each EGifPutLine.
  std::vector<GifPixelType> row(static_cast<std::size_t>(Size));
  for (int k = 0; k < Frames; ++k) {
    GraphicsControlBlock gcb{};
    gcb.DisposalMode = DISPOSE_BACKGROUND;
    gcb.DelayTime = 20;
    gcb.TransparentColor = 0;
    GifByteType ext[4];
    EGifGCBToExtension(&gcb, ext);
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext);
    EGifPutImageDesc(gif, 0, 0, Size, Size, false, nullptr);
    // Mouth radius grows each frame, e.g. 1638 in frame 0 and 1638 + 614 = 2252 in frame 3 for
    // Size 8192.
    const long long mouth = Size / 5 + k * Size / 40;
    for (long long y = 0; y < Size; ++y) {
      for (long long x = 0; x < Size; ++x) {
        const long long dx = x - c, dy = y - c;
        // Offsets from the left and right eye centres, Size/6 either side of the middle and Size/8
        // above it.
        const long long lx = x - (c - Size / 6), rx = x - (c + Size / 6), ey = y - (c - Size / 8);
        GifPixelType v = 0;
        if (dx * dx + dy * dy < face * face) {
          v = 1;
          if (lx * lx + ey * ey < eye * eye || rx * rx + ey * ey < eye * eye)
            v = 2;
          else if (dy > Size / 8 && dx * dx + dy * dy < mouth * mouth + Size * Size / 64 &&
                   dx * dx + dy * dy > mouth * mouth)
            v = 3;
        }
        // Pixels outside the face stay 0, the transparent index, giving the transparent corners.
        row[static_cast<std::size_t>(x)] = v;
      }
      EGifPutLine(gif, row.data(), Size);
    }
  }
  GifFreeMapObject(map);
  return EGifCloseFile(gif, &error) == GIF_OK;
}

bool WritePnm(const fs::path& Path, int Width, int Height, bool Grey, std::uint32_t Seed)
{
  FILE* f = std::fopen(Path.c_str(), "wb");
  if (!f)
    return false;
  // Binary P5 (grey) or P6 (RGB) header with maxval 255.
  std::fprintf(f, "%s\n%d %d\n255\n", Grey ? "P5" : "P6", Width, Height);
  TRandom r{Seed};
  std::vector<std::uint8_t> row(std::size_t(Width) * (Grey ? 1 : 3));
  for (int y = 0; y < Height; ++y) {
    for (int x = 0; x < Width; ++x)
      for (int c = 0; c < (Grey ? 1 : 3); ++c)
        row[std::size_t(x) * (Grey ? 1 : 3) + std::size_t(c)] = std::uint8_t(Sample(x, y, c, Width, Height, r) >> 8);
    std::fwrite(row.data(), 1, row.size(), f);
  }
  std::fclose(f);
  return true;
}

// Little-endian, as the BMP headers below need.
void Put16(std::vector<std::uint8_t>& B, unsigned V)
{
  B.push_back(std::uint8_t(V));
  B.push_back(std::uint8_t(V >> 8));
}
void Put32(std::vector<std::uint8_t>& B, std::uint32_t V)
{
  Put16(B, V & 0xFFFF);
  Put16(B, V >> 16);
}

// A BMP file, bottom-up, 40-byte header, a grey-blue colour table.
bool WriteBmp(const fs::path& Path, int Width, int Height, int Bits, std::uint32_t Seed)
{
  // Four bytes per colour table entry, e.g. 8 bytes for 1 bit and 1024 for 8 bits; deeper formats
  // have no table.
  const std::uint32_t table = Bits <= 8 ? (4u << Bits) : 0;
  // Rows are padded to a multiple of 4 bytes: width 13 at 24 bits gives 40, at 1 bit gives 4.
  const std::uint32_t stride = std::uint32_t(((Width * Bits + 31) / 32) * 4);
  std::vector<std::uint8_t> b = {'B', 'M'};
  // File size: 14-byte file header plus 40-byte info header, then table and pixel rows.
  Put32(b, 54 + table + stride * std::uint32_t(Height));
  Put32(b, 0);
  // Offset at which the pixel rows start.
  Put32(b, 54 + table);
  Put32(b, 40);
  Put32(b, std::uint32_t(Width));
  Put32(b, std::uint32_t(Height));
  Put16(b, 1);
  Put16(b, unsigned(Bits));
  // Compression, image size, both resolutions, colours used and colours important are all written
  // as zero.
  for (int i = 0; i < 6; ++i)
    Put32(b, 0);
  for (std::uint32_t i = 0; i < table / 4; ++i) {
    // Byte order blue, green, red, reserved; the 8-bit values wrap for large i.
    b.push_back(std::uint8_t(255 - i * 5));
    b.push_back(std::uint8_t(i * 9));
    b.push_back(std::uint8_t(i * 3));
    b.push_back(0);
  }
  TRandom r{Seed};
  for (int y = 0; y < Height; ++y)
    for (std::uint32_t i = 0; i < stride; ++i)
      b.push_back(std::uint8_t(r.Next()));
  FILE* f = std::fopen(Path.c_str(), "wb");
  if (!f)
    return false;
  std::fwrite(b.data(), 1, b.size(), f);
  std::fclose(f);
  return true;
}

}  // namespace

int main(int argc, char** argv)
{
  // Exit code 2 for bad usage, 1 when any file failed, 0 otherwise.
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT-FOLDER\n", argv[0]);
    return 2;
  }
  const fs::path out = argv[1];
  for (const char* sub : {"png", "gif", "jpeg", "bmp", "smileys"})
    fs::create_directories(out / sub);
  bool ok = true;
  struct TKind {
    int ColorType;
    // Colour type with its allowed PNG bit depths; unused slots stay zero and are skipped below.
    int Depths[5];
  } kinds[] = {{0, {1, 2, 4, 8, 16}}, {2, {8, 16}}, {3, {1, 2, 4, 8}}, {4, {8, 16}}, {6, {8, 16}}};
  // Sizes from 1x1 up, with 17x13 leaving partial bytes at low depths.
  const int sizes[5][2] = {{1, 1}, {3, 3}, {5, 5}, {17, 13}, {256, 256}};
  // Incremented for each file so no two PNGs share a noise pattern.
  std::uint32_t seed = 1;
  for (const TKind& kind : kinds)
    for (int depth : kind.Depths) {
      if (depth == 0)
        continue;
      for (int il = 0; il < 2; ++il)
        for (const auto& size : sizes) {
          const std::string name = "c" + std::to_string(kind.ColorType) + "-d" + std::to_string(depth) + "-i" +
                                   std::to_string(il) + "-" + std::to_string(size[0]) + "x" +
                                   std::to_string(size[1]) + ".png";
          // Both interlace settings times five sizes: 10 files per colour type and depth.
          ok &= WritePng(out / "png" / name, size[0], size[1], kind.ColorType, depth, il, 0, seed++);
        }
      // A 9x7 transparency case per type and depth; for types 4 and 6 WritePng adds no tRNS chunk,
      // so these files carry only their alpha channel.
      ok &= WritePng(out / "png" / ("trns-c" + std::to_string(kind.ColorType) + "-d" + std::to_string(depth) + ".png"),
                     9, 7, kind.ColorType, depth, false, 1, seed++);
    }
  ok &= WritePng(out / "png" / "large-rgb-2048x2048.png", 2048, 2048, 2, 8, false, 0, 99);

  // 40 chat smileys: GIF animations with transparency, palette PNG with a
  // transparent entry, RGBA PNG, and the JPEG sources.
  for (int i = 0; i < 40; ++i) {
    // Smileys are 15 to 24 pixels square.
    const int size = 15 + i % 10;
    char name[32];
    switch (i % 4) {
    case 0:
    case 1:
      std::snprintf(name, sizeof(name), "smiley%02d.gif", i);
      // Seed 2*i is always even, so every smiley GIF has transparent index 0; 2 to 10 frames,
      // looping when i%3 == 0, interlaced when i%5 == 0.
      ok &= WriteGif(out / "smileys" / name, size, size, 2 + i % 9, std::uint32_t(i) * 2, i % 3 == 0, i % 5 == 0);
      break;
    case 2:
      std::snprintf(name, sizeof(name), "smiley%02d.png", i);
      // i = 2, 10, 18, 26 and 34 give palette PNGs; the other 8-bit PNGs are RGBA.
      ok &= WritePng(out / "smileys" / name, size, size, i % 8 == 2 ? 3 : 6, 8, false, 1, std::uint32_t(i));
      break;
    default:
      std::snprintf(name, sizeof(name), "smiley%02d.ppm", i);
      // RGB sources for JPEG smileys.
      ok &= WritePnm(out / "smileys" / name, size, size, false, std::uint32_t(i));
      break;
    }
  }
  ok &= WriteGif(out / "gif" / "anim-200x200x50.gif", 200, 200, 50, 7, true, false);
  ok &= WriteGif(out / "gif" / "anim-480x270x200.gif", 480, 270, 200, 3, true, false);
  // Seed 1 is odd, so this file has no transparent colour while its disposal still rotates.
  ok &= WriteGif(out / "gif" / "opaque-disposal.gif", 40, 30, 6, 1, false, false);
  // Seed 4 is even, so it is transparent and loops once (4 % 3).
  ok &= WriteGif(out / "gif" / "interlaced.gif", 31, 17, 3, 4, true, true);
  ok &= WriteGif(out / "gif" / "interlaced-tiny.gif", 5, 3, 2, 6, false, true);
  ok &= WriteHugeSmiley(out / "gif" / "huge-smiley-8192x8192x4.gif", 8192, 4);

  ok &= WritePnm(out / "jpeg" / "photo-640x480.ppm", 640, 480, false, 5);
  ok &= WritePnm(out / "jpeg" / "grey-640x480.pgm", 640, 480, true, 6);
  ok &= WritePnm(out / "jpeg" / "large-4000x3000.ppm", 4000, 3000, false, 7);

  // Width 13 makes every depth need row padding.
  for (int bits : {1, 4, 8, 24, 32})
    ok &= WriteBmp(out / "bmp" / ("bmp" + std::to_string(bits) + ".bmp"), 13, 7, bits, std::uint32_t(bits));
  return ok ? 0 : 1;
}
