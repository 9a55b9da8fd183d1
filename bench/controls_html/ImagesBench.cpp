// The image decoders side by side with Debian's: PNG against libpng with the
// same reductions, GIF (decoding and the strip) against giflib's whole-file
// read plus compositing, JPEG against djpeg and bare libjpeg, and the
// end-to-end loading of chat smileys. Files come from the generated corpus.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#include "ReferenceDecoders.h"
#include "controls/html/images/ByteViewStream.h"
#include "controls/html/images/DisplayState.h"
#include "controls/html/images/GIFImage.h"
#include "controls/html/images/Gif.h"
#include "controls/html/images/ImageLoading.h"
#include "controls/html/images/JpegMod.h"
#include "controls/html/images/PngImage.h"
#include "platform/base/MemoryStream.h"
#include "platform/classes/graphics/Bitmap.h"
#include "platform/win/gdi/DeviceContext.h"

namespace {

using TBytes = std::vector<std::uint8_t>;

// Joins the corpus folder, fixed when the program is built, with a corpus-relative name such as
// "png/c0-d8-i0-256x256.png".
std::string Corpus(const std::string& Name)
{
  return std::string(CORVANE_IMAGE_CORPUS_DIR) + "/" + Name;
}

// A file that cannot be opened leaves the stream failed, so both iterators compare equal at once
// and the result is an empty vector; nothing is raised.
TBytes Read(const std::string& Path)
{
  std::ifstream in(Path, std::ios::binary);
  return TBytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// PNG

void OwnPng(benchmark::State& State, const std::string& Name)
{
  // The file is read once, before the timed loop, so each iteration times only the stream, the
  // decoder object and the decode.
  const TBytes data = Read(Corpus(Name));
  for (auto _ : State) {
    TByteViewStream stream(data.data(), data.size());
    TPNGImage png;
    png.LoadFromStream(&stream);
    // Touching the first scan line keeps the compiler from dropping the load as unused work.
    benchmark::DoNotOptimize(png.ScanLine(0));
  }
}

// Read cursor over the file's bytes. libpng hands it back to ReadFromBytes through its io pointer;
// Pos is the number of bytes already given out.
struct TLibpngSource {
  const TBytes* Data;
  std::size_t Pos;
};

// libpng's read callback: copies the next Count bytes from Pos and advances Pos by Count.
void ReadFromBytes(png_structp Png, png_bytep Out, png_size_t Count)
{
  auto* s = static_cast<TLibpngSource*>(png_get_io_ptr(Png));
  std::memcpy(Out, s->Data->data() + s->Pos, Count);
  s->Pos += Count;
}

// libpng with the reductions the own decoder makes: 16 bits to 8, alpha
// dropped, RGB stored as BGR, palette and grey samples kept as they are.
void Libpng(benchmark::State& State, const std::string& Name)
{
  const TBytes data = Read(Corpus(Name));
  std::vector<std::uint8_t> pixels;
  std::vector<png_bytep> rows;
  for (auto _ : State) {
    // The read and info structs are made and destroyed in every iteration, so libpng's setup is
    // timed with each load, as the own decoder's object is.
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    TLibpngSource source{&data, 0};
    png_set_read_fn(png, &source, ReadFromBytes);
    png_read_info(png, info);
    // These transforms only take effect through png_read_update_info below. They must follow
    // png_read_info, and png_get_rowbytes gives the reduced row size only after that update.
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_bgr(png);
    // Makes png_read_image run every interlace pass, so interlaced files also yield the whole
    // image.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    // The buffers live outside the loop; after the first iteration they are already large enough
    // and are not allocated again.
    pixels.resize(rowBytes * height);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
      rows[y] = pixels.data() + y * rowBytes;
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    benchmark::DoNotOptimize(pixels.data());
  }
}

// GIF

void StripMemory(benchmark::State& State, const TGif& Gif)
{
  // Estimates the strip bitmaps: frames are laid side by side, up to per of them in a strip, in
  // 24-bit rows padded to 4 bytes, plus a 1-bit mask when any frame is transparent. With w=h=200,
  // per=5 and n=50, across is 1000, a row is 3000 bytes and a strip is 600,000 bytes; ten strips
  // make 6,000,000 bytes, and each mask row is 128 bytes.
  const int w = Gif.ScreenWidth(), h = Gif.ScreenHeight(), n = Gif.ImageCount(), per = Gif.FramesPerStrip();
  double strip = 0, mask = 0;
  for (int first = 0; first < n; first += per) {
    // The last strip may hold fewer than per frames; min keeps it from being counted full.
    const int across = w * std::min(per, n - first);
    strip += double(((across * 24 + 31) / 32) * 4) * h;
    if (Gif.AnyTransparent())
      mask += double(((across + 31) / 32) * 4) * h;
  }
  State.counters["strip_bytes"] = strip;
  State.counters["mask_bytes"] = mask;
}

// Each iteration decodes every listed file and builds its strips.
void OwnGif(benchmark::State& State, std::vector<std::string> Names)
{
  std::vector<TBytes> files;
  for (const auto& n : Names)
    files.push_back(Read(Corpus(n)));
  for (auto _ : State)
    for (const TBytes& data : files) {
      TByteViewStream stream(data.data(), data.size());
      TGif gif;
      gif.LoadGif(&stream);
      std::vector<TGif::TStrip> strips = gif.BuildStrips();
      benchmark::DoNotOptimize(strips.data());
    }
  // The strip counters only mean something for a single animation. They come from one more load
  // after the timing, so that load is not timed.
  if (files.size() == 1) {
    TByteViewStream stream(files[0].data(), files[0].size());
    TGif gif;
    gif.LoadGif(&stream);
    StripMemory(State, gif);
  }
}

// The reference side: giflib's decode of the whole file, then compositing into a strip. The two
// output buffers are reused across files and iterations.
void Giflib(benchmark::State& State, std::vector<std::string> Names)
{
  std::vector<TBytes> files;
  for (const auto& n : Names)
    files.push_back(Read(Corpus(n)));
  std::vector<std::uint8_t> bgr, clear;
  for (auto _ : State)
    for (const TBytes& data : files) {
      TGifFrames frames;
      ReferenceGifDecode(data.data(), data.size(), frames);
      ComposeReferenceStrip(frames, frames.ScreenWidth, frames.ScreenHeight, bgr, clear);
      benchmark::DoNotOptimize(bgr.data());
    }
}

// The process's resident memory.
double ResidentBytes()
{
  // The second field of statm is the resident page count. It is scaled by 4096 as the page size.
  // When the file is missing or the parse fails, the result is 0.
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
      resident = 0;
    std::fclose(f);
  }
  return double(resident) * 4096.0;
}

// The picture the viewer keeps of a GIF file (decoding, composing, the
// strips as bitmaps), as a page's image request makes it; a file refused by
// the caps costs what refusing it takes.
void GifPicture(benchmark::State& State, const std::string& Name)
{
  const TBytes data = Read(Corpus(Name));
  int frames = 0;
  double kept = 0;
  for (auto _ : State) {
    // Resident size is read around one image request. The counters keep the values of the last
    // iteration.
    const double before = ResidentBytes();
    TByteViewStream stream(data.data(), data.size());
    bool still = false;
    std::unique_ptr<TGIFImage> image(GifStreamToImage(still, &stream));
    // A null image, as when the caps refuse the file, reports zero frames.
    frames = image ? image->NumFrames() : 0;
    kept = ResidentBytes() - before;
    benchmark::DoNotOptimize(image.get());
  }
  State.counters["frames"] = frames;
  // What the picture holds while a page shows it.
  State.counters["kept_bytes"] = kept;
}

// Lists the corpus smileys whose extension matches exactly, dot included, as corpus-relative
// names. The order is whatever the directory iterator yields, and a missing folder throws
// filesystem_error.
std::vector<std::string> Smileys(const char* Extension)
{
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(Corpus("smileys")))
    if (e.path().extension() == Extension)
      names.push_back("smileys/" + e.path().filename().string());
  return names;
}

// JPEG

void OwnJpeg(benchmark::State& State, const std::string& Name)
{
  const TBytes data = Read(Corpus(Name));
  for (auto _ : State) {
    TByteViewStream stream(data.data(), data.size());
    TJpegMod jpeg;
    jpeg.LoadFromStream(&stream);
    // The decoded bitmap is touched so the load cannot be elided.
    benchmark::DoNotOptimize(jpeg.Bitmap());
  }
}

// libjpeg alone into a new zeroed buffer (as a new bitmap is): what any
// wrapper costs at least.
void BareLibjpeg(benchmark::State& State, const std::string& Name)
{
  const TBytes data = Read(Corpus(Name));
  for (auto _ : State) {
    // The vector is made inside the loop, so the zero-filled allocation is timed in each
    // iteration, as the comment above requires.
    std::vector<std::uint8_t> pixels;
    jpeg_decompress_struct info;
    jpeg_error_mgr err;
    info.err = jpeg_std_error(&err);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    // libjpeg-turbo's extended colour space writes the bytes in blue-green-red order, as the own
    // decoder's bitmap stores them.
    info.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&info);
    // Rows are packed at 3 bytes per pixel with no padding. output_width and output_height are
    // valid only after jpeg_start_decompress.
    const std::size_t stride = std::size_t(info.output_width) * 3;
    pixels.resize(stride * info.output_height);
    // One row per call; output_scanline advances by the rows read, which ends the loop.
    while (info.output_scanline < info.output_height) {
      JSAMPROW row = pixels.data() + info.output_scanline * stride;
      jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    benchmark::DoNotOptimize(pixels.data());
  }
}

// The djpeg program writing a BMP to nowhere (process start included).
void Djpeg(benchmark::State& State, const std::string& Name)
{
  // The path is wrapped in single quotes for the shell. Every iteration starts a new process, and
  // a non-zero exit status marks the run as failed.
  const std::string command = "djpeg -bmp -outfile /dev/null '" + Corpus(Name) + "'";
  for (auto _ : State)
    if (std::system(command.c_str()) != 0)
      State.SkipWithError("djpeg failed");
}

// A picture as the viewer loads it: decoded, masked and prepared for the display.
std::unique_ptr<TBitmap> Decode(const TBytes& Data, TTransparency Transparent)
{
  // The bytes are copied into a memory stream because DecodeImageStream takes a stream. The mask
  // it returns through the out-parameter is deleted at once.
  TMemoryStream stream;
  stream.WriteBuffer(Data.data(), Integer(Data.size()));
  TBitmap* mask = nullptr;
  // May hold null when decoding fails; LoadLarge checks for this.
  std::unique_ptr<TBitmap> bitmap(DecodeImageStream(&stream, Transparent, mask));
  delete mask;
  return bitmap;
}

// End to end: detection, loading and preparing each smiley for display.
void EndToEnd(benchmark::State& State, std::vector<std::string> Names)
{
  std::vector<TBytes> files;
  for (const auto& n : Names)
    files.push_back(Read(Corpus(n)));
  for (auto _ : State)
    for (const TBytes& data : files) {
      // Detection on the raw bytes sends both GIF versions to the animated-image path and every
      // other kind through Decode.
      const TImageKind kind = ImageKind(data.data(), data.size());
      if (kind == TImageKind::Gif87a || kind == TImageKind::Gif89a) {
        TByteViewStream stream(data.data(), data.size());
        bool still = false;
        std::unique_ptr<TGIFImage> image(GifStreamToImage(still, &stream));
        benchmark::DoNotOptimize(image.get());
      } else {
        std::unique_ptr<TBitmap> bitmap = Decode(data, LLCorner);
        benchmark::DoNotOptimize(bitmap.get());
      }
    }
  // The count is iterations times files. A rate counter divides it by the elapsed time, and
  // inverting it gives the time per smiley.
  State.counters["per_smiley_us"] =
      benchmark::Counter(double(State.iterations()) * double(files.size()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One large picture of 256 colours written three ways: with a palette (plain,
// and with entry 0 marked transparent) and as RGBA (alpha 0 where the palette
// form is transparent). Loading them shows what a palette costs over the
// same pixels in 32-bit colour.
enum class TLargeForm { Palette, PaletteKey, Rgba };

// libpng's write callback: appends each chunk of output to the byte vector behind the io pointer.
void AppendPng(png_structp Png, png_bytep Data, png_size_t Count)
{
  auto* out = static_cast<TBytes*>(png_get_io_ptr(Png));
  out->insert(out->end(), Data, Data + Count);
}

TBytes LargePicture(TLargeForm Form)
{
  // 3840 by 2160 at 8 bits per sample. The palette form writes one index byte per pixel, and the
  // RGBA form writes four bytes per pixel.
  const int width = 3840, height = 2160;
  png_color palette[256];
  for (int i = 0; i < 256; ++i)
    palette[i] = png_color{png_byte(i * 37 + 11), png_byte(255 - i), png_byte((i * 101) ^ 0x5A)};
  // Smooth bands with some texture, so the file compresses like a drawing.
  auto index = [](int x, int y) { return std::uint8_t((x / 15 + y / 9 + ((x ^ y) & 3)) & 255); };
  TBytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, AppendPng, nullptr);
  const bool rgba = Form == TLargeForm::Rgba;
  png_set_IHDR(png, info, width, height, 8, rgba ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!rgba)
    png_set_PLTE(png, info, palette, 256);
  if (Form == TLargeForm::PaletteKey) {
    // A tRNS chunk with a single entry of alpha 0 makes palette entry 0 transparent and leaves the
    // other entries opaque.
    png_byte alpha[1] = {0};
    png_set_tRNS(png, info, alpha, 1, nullptr);
  }
  png_write_info(png, info);
  // Sized for RGBA. The palette forms fill only the first width bytes.
  std::vector<std::uint8_t> row(std::size_t(width) * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint8_t i = index(x, y);
      if (!rgba) {
        row[std::size_t(x)] = i;
        continue;
      }
      std::uint8_t* p = &row[std::size_t(x) * 4];
      p[0] = palette[i].red;
      p[1] = palette[i].green;
      p[2] = palette[i].blue;
      // Alpha 0 exactly where the index is 0, so the same pixels are clear as in the palette-key
      // form.
      p[3] = i == 0 ? 0 : 255;
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

// Detection, decoding, the mask and the preparation for the display, as the
// viewer loads a picture; on a 24-bit display or an 8-bit one.
void LoadLarge(benchmark::State& State, TLargeForm Form, bool LowColor)
{
  const TBytes data = LargePicture(Form);
  // The display depth is set, then measured, before the timing. Both are restored afterwards so
  // that later benchmarks see a 24-bit display.
  SetLowColorDisplay(LowColor);
  MeasureDisplay();
  for (auto _ : State) {
    std::unique_ptr<TBitmap> bitmap = Decode(data, NotTransp);
    if (!bitmap)
      State.SkipWithError("the picture did not load");
    benchmark::DoNotOptimize(bitmap.get());
  }
  SetLowColorDisplay(false);
  MeasureDisplay();
}

// Registration happens at run time because several benchmark names come from the files found in
// the corpus.
void RegisterAll()
{
  RegisterPngFormat();
  // Ten kinds times two interlace settings make 20 files. Each file is timed with both decoders,
  // under names that differ only in the decoder part.
  for (const char* kind : {"c0-d8", "c0-d16", "c0-d2", "c2-d8", "c2-d16", "c3-d8", "c3-d4", "c4-d8", "c6-d8", "c6-d16"})
    for (int interlace : {0, 1}) {
      const std::string name = std::string("png/") + kind + "-i" + std::to_string(interlace) + "-256x256.png";
      benchmark::RegisterBenchmark(("Png/own/" + name).c_str(), OwnPng, name)->Unit(benchmark::kMicrosecond);
      benchmark::RegisterBenchmark(("Png/libpng/" + name).c_str(), Libpng, name)->Unit(benchmark::kMicrosecond);
    }
  const std::string large = "png/large-rgb-2048x2048.png";
  benchmark::RegisterBenchmark(("Png/own/" + large).c_str(), OwnPng, large)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(("Png/libpng/" + large).c_str(), Libpng, large)->Unit(benchmark::kMillisecond);

  // Two display depths times three forms make six benchmarks. Each builds its picture before its
  // own timing starts.
  for (bool lowColor : {false, true}) {
    const std::string display = lowColor ? "/8-bit-display" : "/24-bit-display";
    const std::pair<const char*, TLargeForm> forms[] = {
        {"palette", TLargeForm::Palette}, {"palette-key", TLargeForm::PaletteKey}, {"rgba", TLargeForm::Rgba}};
    for (const auto& [name, form] : forms)
      benchmark::RegisterBenchmark(("Load/3840x2160-" + std::string(name) + display).c_str(), LoadLarge, form, lowColor)
          ->Unit(benchmark::kMillisecond);
  }

  const std::vector<std::string> gifs = Smileys(".gif");
  benchmark::RegisterBenchmark("Gif/own/smileys", OwnGif, gifs)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Gif/giflib/smileys", Giflib, gifs)->Unit(benchmark::kMicrosecond);
  const std::vector<std::string> anim = {"gif/anim-200x200x50.gif"};
  benchmark::RegisterBenchmark("Gif/own/anim-200x200x50", OwnGif, anim)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Gif/giflib/anim-200x200x50", Giflib, anim)->Unit(benchmark::kMillisecond);
  std::vector<std::string> pictures;
  // Every file in the gif folder is listed, then sorted so that the order of the runs does not
  // depend on the directory.
  for (const auto& e : std::filesystem::directory_iterator(Corpus("gif")))
    pictures.push_back("gif/" + e.path().filename().string());
  std::sort(pictures.begin(), pictures.end());
  for (const std::string& name : pictures)
    benchmark::RegisterBenchmark(("Gif/picture/" + name).c_str(), GifPicture, name)->Unit(benchmark::kMillisecond);

  for (const char* name : {"jpeg/large-4000x3000.jpg", "jpeg/photo-640x480.jpg", "jpeg/photo-640x480-progressive.jpg"}) {
    benchmark::RegisterBenchmark((std::string("Jpeg/own/") + name).c_str(), OwnJpeg, std::string(name))
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("Jpeg/libjpeg/") + name).c_str(), BareLibjpeg, std::string(name))
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("Jpeg/djpeg/") + name).c_str(), Djpeg, std::string(name))
        ->Unit(benchmark::kMillisecond);
  }

  // The mixed list holds the GIF smileys first, then the PNG ones, then the JPEG ones.
  std::vector<std::string> all = gifs;
  for (const char* ext : {".png", ".jpg"})
    for (const auto& n : Smileys(ext))
      all.push_back(n);
  benchmark::RegisterBenchmark("EndToEnd/smileys", EndToEnd, all)->Unit(benchmark::kMicrosecond);
}

}  // namespace

int main(int argc, char** argv)
{
  // Initialize parses and removes the library's flags before registration. RunSpecifiedBenchmarks
  // then filters what RegisterAll added. The exit status is 0 even when a benchmark was skipped
  // with an error.
  benchmark::Initialize(&argc, argv);
  RegisterAll();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
