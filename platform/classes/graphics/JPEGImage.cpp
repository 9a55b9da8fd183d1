/*
 * Keeps a JPEG picture as its compressed bytes and decodes them with libjpeg into a TBitmap only
 * when a bitmap is asked for. LoadFromStream checks the header and stores the width, height and
 * greyness. DIBNeeded then runs Decode, which checks the size, picks grey, CMYK, quantized or BGR
 * output, and fills a DIB section made by PrepareBitmap row by row. Setting the palette, the pixel
 * format or the data drops the decoded bitmap, so the next draw decodes again. libjpeg failures
 * come back through setjmp/longjmp as codes, which RaiseJpegError turns into EInvalidGraphic; code
 * -1 means the picture is too large.
 */
#include "platform/classes/graphics/JPEGImage.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

#include "platform/base/Format.h"
#include "platform/base/Stream.h"
#include "platform/classes/graphics/Bitmap.h"
#include "platform/classes/graphics/Canvas.h"
#include "platform/classes/graphics/Picture.h"
#include "platform/win/gdi/gdi.h"

namespace {

constexpr const char* SJPEGError = "Erreur JPEG n°%d";
constexpr const char* SJPEGSize = "Image JPEG trop grande";
constexpr const char* SChangeJPGSize = "Impossible de changer la taille d'une image JPEG";
// Input over 64 MiB is refused before any of it is read.
constexpr std::int64_t MaxDataBytes = std::int64_t(64) << 20;
// Decode refuses a side above this or more pixels than MaxPixels: 8192 x 8192 is exactly MaxPixels
// and passes, while 8193 x 8192 does not.
constexpr int MaxJpegSide = 0x8000;
constexpr std::int64_t MaxPixels = std::int64_t(1) << 26;

// libjpeg's failures leave its frames through longjmp back to the setjmp of
// the routine that called it; C++ exceptions are thrown only from our frames.
struct TErrorManager {
  jpeg_error_mgr Pub;
  std::jmp_buf Jump;
  // libjpeg's message code, or -1 when one of our own limits refused the picture.
  int Code;
};

// Stands in for libjpeg's default error_exit, which would end the program. It records the message
// code and jumps back to the caller's setjmp, which destroys the decompressor.
void ErrorExit(j_common_ptr Info)
{
  auto* err = reinterpret_cast<TErrorManager*>(Info->err);
  err->Code = err->Pub.msg_code;
  std::longjmp(err->Jump, 1);
}

// Warnings and trace messages are dropped instead of printed.
void SilentMessage(j_common_ptr) {}

// A progressive picture is read scan by scan, each scan over the whole
// picture, and nothing bounds their number: a file of a few thousand empty
// scans kept the decoder busy for minutes. Encoders write about ten.
constexpr int MaxScans = 100;

// Called by libjpeg as it reads; refuses the picture (as too large) once the
// scans pass the limit.
void LimitScans(j_common_ptr Info)
{
  if (reinterpret_cast<j_decompress_ptr>(Info)->input_scan_number <= MaxScans)
    return;
  auto* err = reinterpret_cast<TErrorManager*>(Info->err);
  // -1 makes RaiseJpegError report the size message instead of a libjpeg code.
  err->Code = -1;
  std::longjmp(err->Jump, 1);
}

struct THeader {
  int Width = 0;
  int Height = 0;
  int Components = 0;
};

// Reads the header only; false (with Code) when libjpeg refuses the data.
bool ReadHeader(const std::vector<std::uint8_t>& Data, THeader& Header, int& Code)
{
  jpeg_decompress_struct info;
  TErrorManager err;
  info.err = jpeg_std_error(&err.Pub);
  err.Pub.error_exit = ErrorExit;
  err.Pub.output_message = SilentMessage;
  err.Code = 0;
  // Reached again after a longjmp from ErrorExit; the partly used decompressor is destroyed before
  // the code is handed back.
  if (setjmp(err.Jump)) {
    jpeg_destroy_decompress(&info);
    Code = err.Code;
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, Data.data(), static_cast<unsigned long>(Data.size()));
  // TRUE makes a stream holding only tables an error, so only data with a picture passes.
  jpeg_read_header(&info, TRUE);
  Header.Width = int(info.image_width);
  Header.Height = int(info.image_height);
  Header.Components = info.num_components;
  jpeg_destroy_decompress(&info);
  return true;
}

// Where decoded rows go: made by the caller once the output is known.
struct TTarget {
  TBitmap* Bitmap = nullptr;
  bool Grey = false;
  // Quantize is set by the caller to ask for 8-bit output; Decode sets Grey and Cmyk from the
  // picture itself.
  bool Quantize = false;
  bool Cmyk = false;
  const PALETTEENTRY* Map = nullptr;  // external colour map
  int MapCount = 0;
};

// Makes the bitmap for the output (bits 8 or 24) with the colour table; null
// on failure. Never throws: it runs between libjpeg calls.
std::uint8_t* PrepareBitmap(TBitmap* Bitmap, int Width, int Height, int Bits, const RGBQUAD* Table, int Count)
{
  struct TInfo {
    BITMAPINFOHEADER Header;
    RGBQUAD Colors[256];
  } info{};
  info.Header.biWidth = Width;
  // A negative height makes the DIB top-down, so row n starts n strides after ScanLine(0), as
  // Decode's row arithmetic assumes.
  info.Header.biHeight = -Height;
  info.Header.biBitCount = WORD(Bits);
  if (Bits == 8) {
    // Count entries are copied; Decode always passes the full 256.
    std::memcpy(info.Colors, Table, std::size_t(Count) * sizeof(RGBQUAD));
    info.Header.biClrUsed = 256;
  }
  void* bits = nullptr;
  HBITMAP handle = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!handle)
    return nullptr;
  // If SetHandle or ScanLine throws, the caller gets null instead, so no exception unwinds through
  // Decode's setjmp frame; Decode then reports Code 0.
  try {
    Bitmap->SetHandle(handle);
    return static_cast<std::uint8_t*>(Bitmap->ScanLine(0));
  } catch (...) {
    return nullptr;
  }
}

// Decodes Data into Target; false with Code on failure (Code 0: no memory for
// the bitmap).
bool Decode(const std::vector<std::uint8_t>& Data, TTarget& Target, int& Code)
{
  jpeg_decompress_struct info;
  TErrorManager err;
  info.err = jpeg_std_error(&err.Pub);
  err.Pub.error_exit = ErrorExit;
  err.Pub.output_message = SilentMessage;
  err.Code = 0;
  // The external map as libjpeg's three rows of red, green and blue. info.colormap points here, so
  // these arrays must outlive the decoding.
  JSAMPROW mapRows[3] = {nullptr, nullptr, nullptr};
  JSAMPLE mapSamples[3][256];
  // One CMYK row at 4 bytes a pixel; it is large enough because the width is checked against
  // MaxJpegSide before any row is read.
  std::uint8_t cmykRow[4 * MaxJpegSide];
  if (setjmp(err.Jump)) {
    jpeg_destroy_decompress(&info);
    Code = err.Code;
    return false;
  }
  jpeg_create_decompress(&info);
  // libjpeg calls LimitScans through this monitor while it works, which enforces MaxScans.
  jpeg_progress_mgr progress{};
  progress.progress_monitor = LimitScans;
  info.progress = &progress;
  jpeg_mem_src(&info, Data.data(), static_cast<unsigned long>(Data.size()));
  jpeg_read_header(&info, TRUE);
  const int width = int(info.image_width), height = int(info.image_height);
  if (width <= 0 || height <= 0 || width > MaxJpegSide || height > MaxJpegSide || std::int64_t(width) * height > MaxPixels) {
    jpeg_destroy_decompress(&info);
    Code = -1;
    return false;
  }
  // Grey is tested first, so a one-component picture decodes to 8-bit grey even when quantized
  // output was asked for.
  Target.Grey = info.num_components == 1;
  Target.Cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  if (Target.Grey) {
    info.out_color_space = JCS_GRAYSCALE;
  } else if (Target.Cmyk) {
    info.out_color_space = JCS_CMYK;
  } else if (Target.Quantize) {
    info.out_color_space = JCS_RGB;
    info.quantize_colors = TRUE;
    info.dither_mode = JDITHER_FS;
    // With a palette, libjpeg dithers to exactly its colours; without one, it picks 256 colours of
    // its own.
    if (Target.Map && Target.MapCount > 0) {
      for (int c = 0; c < 3; ++c)
        mapRows[c] = mapSamples[c];
      for (int i = 0; i < Target.MapCount; ++i) {
        mapSamples[0][i] = Target.Map[i].peRed;
        mapSamples[1][i] = Target.Map[i].peGreen;
        mapSamples[2][i] = Target.Map[i].peBlue;
      }
      info.colormap = mapRows;
      info.actual_number_of_colors = Target.MapCount;
    } else {
      info.desired_number_of_colors = 256;
    }
  } else {
    // DIB rows store blue, green, red, so BGR output is written straight into the bitmap's rows.
    info.out_color_space = JCS_EXT_BGR;
  }
  jpeg_start_decompress(&info);

  // For 8-bit output the table is a grey ramp or the quantizer's colours, swapped from libjpeg's
  // red, green, blue rows into RGBQUAD's blue, green, red order. 24-bit output needs no table.
  RGBQUAD table[256] = {};
  int bits = 24;
  if (Target.Grey) {
    bits = 8;
    for (int i = 0; i < 256; ++i)
      table[i] = RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0};
  } else if (info.quantize_colors) {
    bits = 8;
    for (int i = 0; i < info.actual_number_of_colors && i < 256; ++i)
      table[i] = RGBQUAD{info.colormap[2][i], info.colormap[1][i], info.colormap[0][i], 0};
  }
  std::uint8_t* pixels = PrepareBitmap(Target.Bitmap, width, height, bits, table, 256);
  if (!pixels) {
    jpeg_destroy_decompress(&info);
    Code = 0;
    return false;
  }
  // Rows are padded to 4 bytes: width 10 at 24 bits gives (240 + 31) / 32 * 4 = 32 bytes, 2 of
  // them padding.
  const std::size_t stride = std::size_t(((width * bits + 31) / 32) * 4);
  // Adobe's CMYK pictures store inverted values (255 = no ink).
  const bool inverted = info.saw_Adobe_marker;
  while (info.output_scanline < info.output_height) {
    std::uint8_t* row = pixels + std::size_t(info.output_scanline) * stride;
    if (Target.Cmyk) {
      JSAMPROW in = cmykRow;
      jpeg_read_scanlines(&info, &in, 1);
      for (int x = 0; x < width; ++x) {
        const std::uint8_t* p = cmykRow + 4 * x;
        unsigned c = p[0], m = p[1], y = p[2], k = p[3];
        // After this, 255 means no ink in every channel. Each colour is its no-ink value times k
        // over 255, rounded: c = 255 and k = 128 give (32640 + 127) / 255 = 128 red. Yellow goes
        // to blue, magenta to green and cyan to red.
        if (!inverted) {
          c = 255 - c;
          m = 255 - m;
          y = 255 - y;
          k = 255 - k;
        }
        row[3 * x] = std::uint8_t((y * k + 127) / 255);
        row[3 * x + 1] = std::uint8_t((m * k + 127) / 255);
        row[3 * x + 2] = std::uint8_t((c * k + 127) / 255);
      }
    } else {
      JSAMPROW out = row;
      jpeg_read_scanlines(&info, &out, 1);
    }
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

TGraphic* NewJPEGImage()
{
  return new TJPEGImage;
}

// A static object registers the jpeg and jpg extensions at start-up and unregisters the factory at
// shutdown.
struct TJpegRegistration {
  TJpegRegistration()
  {
    TPicture::RegisterFileFormat("jpeg", "JPEG Image File", &NewJPEGImage);
    TPicture::RegisterFileFormat("jpg", "JPEG Image File", &NewJPEGImage);
  }
  ~TJpegRegistration() { TPicture::UnregisterGraphicClass(&NewJPEGImage); }
};
TJpegRegistration JpegRegistration;

// Negative codes come from our own limits and give the size message; the others, including 0 for a
// failed bitmap, give the numbered error.
[[noreturn]] void RaiseJpegError(int Code)
{
  if (Code < 0)
    throw EInvalidGraphic(SJPEGSize);
  throw EInvalidGraphic(Format(SJPEGError, Code));
}

}  // namespace

TJPEGImage::TJPEGImage() = default;

TJPEGImage::~TJPEGImage()
{
  if (FPalette)
    DeleteObject(FPalette);
}

void TJPEGImage::FreeBitmap()
{
  FBitmap.reset();
}

// Takes over another JPEG's bytes, size and settings, but not its palette, and drops the decoded
// bitmap. Any other source goes to TGraphic::Assign.
void TJPEGImage::Assign(TPersistent* Source)
{
  auto* source = dynamic_cast<TJPEGImage*>(Source);
  if (!source) {
    TGraphic::Assign(Source);
    return;
  }
  if (source == this)
    return;
  FData = source->FData;
  FWidth = source->FWidth;
  FHeight = source->FHeight;
  FGrayscale = source->FGrayscale;
  FPixelFormat = source->FPixelFormat;
  FreeBitmap();
  Changed(this);
}

// The size comes from the compressed data, so setting it always throws.
void TJPEGImage::SetWidth(int)
{
  throw EInvalidGraphicOperation(SChangeJPGSize);
}

void TJPEGImage::SetHeight(int)
{
  throw EInvalidGraphicOperation(SChangeJPGSize);
}

void TJPEGImage::LoadFromStream(TStream* Stream)
{
  // The picture is the rest of the stream from its current position.
  const Int64 size = Stream->Size() - Stream->Position();
  if (size <= 0 || size > MaxDataBytes)
    throw EInvalidGraphic(SJPEGSize);
  std::vector<std::uint8_t> data(static_cast<std::size_t>(size));
  Stream->ReadBuffer(data.data(), Integer(size));
  THeader header;
  int code = 0;
  // The header is checked before FData is replaced, so a refused stream leaves the previous
  // picture in place.
  if (!ReadHeader(data, header, code))
    RaiseJpegError(code);
  FData = std::move(data);
  FWidth = header.Width;
  FHeight = header.Height;
  FGrayscale = header.Components == 1;
  FreeBitmap();
  Changed(this);
}

// Writes the original compressed bytes unchanged; an empty image writes nothing.
void TJPEGImage::SaveToStream(TStream* Stream)
{
  if (!FData.empty())
    Stream->WriteBuffer(FData.data(), Integer(FData.size()));
}

// Keeps its own palette holding up to 256 entries copied from Value, so Value stays with the
// caller. A palette with no entries leaves none. The bitmap is dropped because an 8-bit decode
// dithers to these colours.
void TJPEGImage::SetPalette(HPALETTE Value)
{
  if (FPalette)
    DeleteObject(FPalette);
  FPalette = nullptr;
  if (Value) {
    std::vector<PALETTEENTRY> entries(256);
    UINT n = GetPaletteEntries(Value, 0, 256, entries.data());
    std::vector<BYTE> block(sizeof(LOGPALETTE) + 256 * sizeof(PALETTEENTRY));
    auto* pal = reinterpret_cast<LOGPALETTE*>(block.data());
    pal->palVersion = 0x300;
    pal->palNumEntries = WORD(n);
    std::memcpy(pal->palPalEntry, entries.data(), n * sizeof(PALETTEENTRY));
    FPalette = n ? CreatePalette(pal) : nullptr;
  }
  FreeBitmap();
}

void TJPEGImage::SetPixelFormat(TJPEGPixelFormat Value)
{
  if (Value == FPixelFormat)
    return;
  FPixelFormat = Value;
  FreeBitmap();
}

// Decodes only when no bitmap exists yet and there is data. The new bitmap is kept only on
// success, so a failed decode throws and leaves FBitmap null.
void TJPEGImage::DIBNeeded()
{
  if (FBitmap || FData.empty())
    return;
  auto bitmap = std::make_unique<TBitmap>();
  TTarget target;
  target.Bitmap = bitmap.get();
  target.Quantize = FPixelFormat == jf8Bit;
  std::vector<PALETTEENTRY> map(256);
  // The palette matters only for jf8Bit output.
  if (target.Quantize && FPalette) {
    target.MapCount = int(GetPaletteEntries(FPalette, 0, 256, map.data()));
    target.Map = map.data();
  }
  int code = 0;
  if (!Decode(FData, target, code))
    RaiseJpegError(code);
  FBitmap = std::move(bitmap);
}

TBitmap* TJPEGImage::Bitmap()
{
  DIBNeeded();
  return FBitmap.get();
}

// Stretches the decoded bitmap over Rect, decoding it first if needed, so a decoding error throws
// from here.
void TJPEGImage::Draw(TCanvas* ACanvas, const TRect& Rect)
{
  if (Empty())
    return;
  ACanvas->StretchDraw(Rect, Bitmap());
}
