/*
 * Turns the bytes of a BMP, PNG or JPEG file into a bitmap ready for the screen, plus an optional
 * transparency mask. LoadImageFile caps the file size and reads the file into memory.
 * DecodeImageStream sniffs the format, checks the picture's size against the limits before
 * decoding, decodes, builds the mask the Transparent mode asks for, and hands the bitmap to
 * PrepareForDisplay. Transparent is both read and written: PNG and JPEG set it, while a BMP keeps
 * the caller's value.
 */
#include "controls/html/images/ImageLoading.h"

#include <cstring>
#include <memory>

#include "controls/html/images/BitmapHelpers.h"
#include "controls/html/images/Dib.h"
#include "controls/html/images/DisplayState.h"
#include "controls/html/images/HtmlDither.h"
#include "controls/html/images/ImageLimits.h"
#include "controls/html/images/JpegMod.h"
#include "controls/html/images/PngChunk.h"
#include "controls/html/images/PngImage.h"
#include "platform/base/FileStream.h"
#include "platform/base/FileSystem.h"
#include "platform/base/MemoryStream.h"
#include "platform/base/ScopeGuard.h"
#include "platform/classes/graphics/Brush.h"
#include "platform/classes/graphics/Canvas.h"
#include "platform/win/gdi/gdi.h"

namespace {

constexpr std::uint8_t PngSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};

// Reads Count bytes or fails.
bool ReadExactly(TStream* Stream, void* Buffer, std::size_t Count)
{
  return Count == 0 || std::size_t(Stream->Read(Buffer, Integer(Count))) == Count;
}

// The picture with its key-colour pixels black: a fill of the key colour
// ANDed with the mask (key where transparent, black elsewhere), then XORed
// with the picture.
TBitmap* BlackenKeyPixels(TBitmap* Picture, TBitmap* Mask, TColor Key)
{
  auto fresh = std::make_unique<TBitmap>();
  fresh->SetPalette(CopyPalette(ThePalette()));
  fresh->SetSize(Picture->Width(), Picture->Height());
  TCanvas* canvas = fresh->Canvas();
  canvas->Brush()->SetColor(Key);
  canvas->FillRect(TRect(0, 0, Picture->Width(), Picture->Height()));
  HDC dc = canvas->Handle();
  const COLORREF oldBack = SetBkColor(dc, RGB(255, 255, 255));
  const COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
  // The white background and black text make the mask blit as white where transparent, so the AND
  // leaves the key colour there and black elsewhere. XOR then clears pixels equal to the key (key
  // XOR key is 0), while 0 XOR p leaves p.
  BitBlt(dc, 0, 0, Picture->Width(), Picture->Height(), Mask->Canvas()->Handle(), 0, 0, SRCAND);
  BitBlt(dc, 0, 0, Picture->Width(), Picture->Height(), Picture->Canvas()->Handle(), 0, 0, SRCINVERT);
  SetBkColor(dc, oldBack);
  SetTextColor(dc, oldText);
  return fresh.release();
}

}  // namespace

TImageKind ImageKind(const std::uint8_t* Bytes, std::size_t Count)
{
  // The format is told from the first bytes: 'BM'; 'GIF8', with a fifth byte '9' for 89a; 0x89
  // then 'PNG'; or 0xFF 0xD8 for JPEG. Anything shorter or different is Unknown.
  if (Count >= 2 && Bytes[0] == 'B' && Bytes[1] == 'M')
    return TImageKind::Bmp;
  if (Count >= 4 && std::memcmp(Bytes, "GIF8", 4) == 0)
    return Count >= 5 && Bytes[4] == '9' ? TImageKind::Gif89a : TImageKind::Gif87a;
  if (Count >= 4 && Bytes[0] == 0x89 && std::memcmp(Bytes + 1, "PNG", 3) == 0)
    return TImageKind::Png;
  if (Count >= 2 && Bytes[0] == 0xFF && Bytes[1] == 0xD8)
    return TImageKind::Jpeg;
  return TImageKind::Unknown;
}

// Walks the PNG chunks only as far as needed to find a palette entry that tRNS makes fully
// transparent, and restores the stream position whatever happens. Only colour type 3 can give a
// key; for type 2 the walk goes on, but its tRNS ends it without a result. Each chunk's data is
// followed by a 4-byte CRC, which the seeks skip.
bool FindPngKeyColor(TStream* Stream, TColor& Color)
{
  const Int64 start = Stream->Position();
  bool found = false;
  try {
    std::uint8_t signature[8];
    if (ReadExactly(Stream, signature, 8) && std::memcmp(signature, PngSignature, 8) == 0) {
      int colorType = -1;
      std::uint8_t palette[768];
      std::size_t paletteBytes = 0;
      for (;;) {
        std::uint8_t head[8];
        if (!ReadExactly(Stream, head, 8))
          break;
        const std::uint32_t length = ReadBigEndian32(head);
        const char* type = reinterpret_cast<const char*>(head + 4);
        if (std::memcmp(type, "IHDR", 4) == 0) {
          std::uint8_t data[13];
          if (!ReadExactly(Stream, data, 13))
            break;
          // Byte 9 of IHDR's data is the colour type, after the 4-byte width, the 4-byte height
          // and the bit depth.
          colorType = data[9];
          if (colorType != 2 && colorType != 3)
            break;
          Stream->Seek(Int64(4), soCurrent);
        } else if (std::memcmp(type, "PLTE", 4) == 0) {
          // At most 256 entries are taken; the rest of the chunk is skipped.
          paletteBytes = std::min<std::size_t>(length, sizeof(palette));
          if (!ReadExactly(Stream, palette, paletteBytes))
            break;
          Stream->Seek(Int64(length - paletteBytes) + 4, soCurrent);
        } else if (std::memcmp(type, "tRNS", 4) == 0) {
          if (colorType == 3) {
            std::uint8_t alpha[256];
            const std::size_t count = std::min<std::size_t>(length, sizeof(alpha));
            if (!ReadExactly(Stream, alpha, count))
              break;
            // Only entries the palette has count.
            const std::size_t entries = std::min(count, paletteBytes / 3);
            // The first index with alpha 0 wins: with alphas 255, 0, 0 the key is palette entry
            // 1's colour.
            for (std::size_t i = 0; i < entries; ++i)
              if (alpha[i] == 0) {
                Color = TColor(RGB(palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]));
                found = true;
                break;
              }
          }
          break;
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
          break;
        } else {
          Stream->Seek(Int64(length) + 4, soCurrent);
        }
      }
    }
  } catch (...) {
    // A read that fails ends the walk.
  }
  Stream->SetPosition(start);
  return found;
}

TBitmap* MakeMask(TBitmap* Bitmap, bool UseColor, TColor Color)
{
  try {
    // The bitmap builds its mask while it is transparent. The handle is taken over and
    // transparency is switched off again, so the bitmap itself draws opaque. Without UseColor the
    // bitmap's own transparent colour is used. Any exception gives null.
    if (UseColor)
      Bitmap->SetTransparentColor(Color);
    Bitmap->SetTransparent(true);
    HBITMAP handle = Bitmap->ReleaseMaskHandle();
    Bitmap->SetTransparent(false);
    if (!handle)
      return nullptr;
    auto mask = std::make_unique<TBitmap>();
    mask->SetHandle(handle);
    return mask.release();
  } catch (...) {
    return nullptr;
  }
}

TBitmap* ToScreenBitmap(TBitmap* Bitmap)
{
  // The old bitmap is owned from here and is freed once the screen copy exists, also when making
  // the copy throws.
  std::unique_ptr<TBitmap> old(Bitmap);
  HDC dc = CreateCompatibleDC(nullptr);
  HPALETTE oldPalette = nullptr;
  if (ThePalette()) {
    oldPalette = SelectPalette(dc, ThePalette(), FALSE);
    RealizePalette(dc);
  }
  HBITMAP handle = nullptr;
  {
    ScopeExit releasing([&] {
      if (oldPalette)
        SelectPalette(dc, oldPalette, FALSE);
      DeleteDC(dc);
    });
    TDib dib(dc, old->Handle(), old->Palette());
    handle = dib.CreateDIBitmap();
  }
  old.reset();
  auto result = std::make_unique<TBitmap>();
  result->SetHandle(handle);
  if (ColorBits() == 8 && !result->Palette())
    result->SetPalette(CopyPalette(ThePalette()));
  return result.release();
}

TBitmap* PrepareForDisplay(TBitmap* Bitmap)
{
  if (!Bitmap)
    return nullptr;
  // On displays of 8 bits or less, a DIB is dithered to the display's colours and then freed (an
  // empty one gives null); other bitmaps go through a screen copy. Deeper displays keep bitmaps of
  // more than 8 bits as they are and copy the rest.
  if (ColorBits() <= 8) {
    if (Bitmap->HandleType() == bhDIB) {
      std::unique_ptr<TBitmap> old(Bitmap);
      return DitherForPaletteDisplay(old.get());
    }
    return ToScreenBitmap(Bitmap);
  }
  if (BitmapBitCount(Bitmap) > 8)
    return Bitmap;
  return ToScreenBitmap(Bitmap);
}

TBitmap* DecodeImageStream(TMemoryStream* Stream, TTransparency& Transparent, TBitmap*& AMask)
{
  AMask = nullptr;
  // Streams of 19 bytes or less are refused before the format is sniffed, and GIFs are not decoded
  // here.
  if (!Stream || !Stream->Memory() || Stream->Size() <= 19)
    return nullptr;
  const TImageKind kind = ImageKind(static_cast<const std::uint8_t*>(Stream->Memory()), std::size_t(Stream->Size()));
  if (kind != TImageKind::Bmp && kind != TImageKind::Png && kind != TImageKind::Jpeg)
    return nullptr;
  std::unique_ptr<TBitmap> result;
  std::unique_ptr<TBitmap> mask;
  try {
    result = std::make_unique<TBitmap>();
    TColor key = 0;
    Stream->SetPosition(0);
    if (kind == TImageKind::Jpeg) {
      Transparent = NotTransp;
      TJpegMod jpeg;
      jpeg.LoadFromStream(Stream);
      // Only the header is read so far: the size is known before decoding.
      if (!image_limits::PictureFits(jpeg.Width(), jpeg.Height()))
        return nullptr;
      // JPEG decodes to 24 bits on deep displays and to 8 bits on 8-bit ones, in the display
      // palette unless the picture is grey.
      jpeg.SetPixelFormat(ColorBits() > 8 ? jf24Bit : jf8Bit);
      if (!jpeg.Grayscale() && ColorBits() == 8)
        jpeg.SetPalette(ThePalette());
      result->Assign(jpeg.Bitmap());
    } else if (kind == TImageKind::Png) {
      if (FindPngKeyColor(Stream, key))
        Transparent = TPngKey;
      TPNGImage png;
      png.LoadFromStream(Stream);
      result->Assign(&png);
      result->Handle();
      // Alpha and the transparency chunks of grey and RGB pictures come as a
      // mask of the picture's own.
      if (png.Mask()) {
        Transparent = TGifMask;
        mask.reset(png.ReleaseMask());
      }
    } else {
      int width = 0, height = 0;
      if (!BmpFileSize(Stream->Memory(), std::size_t(Stream->Size()), width, height) ||
          !image_limits::PictureFits(width, height))
        return nullptr;
      result->LoadFromStream(Stream);
    }

    // LLCorner masks by the bitmap's own transparent colour and accepts a missing mask. A PNG key
    // needs a mask, and its key pixels are then blackened in a fresh bitmap that replaces the
    // picture.
    if (Transparent == LLCorner) {
      mask.reset(MakeMask(result.get(), false, 0));
    } else if (Transparent == TPngKey) {
      mask.reset(MakeMask(result.get(), true, key));
      if (!mask)
        return nullptr;
      result.reset(BlackenKeyPixels(result.get(), mask.get(), key));
    }
    // The mask is released to the caller only after the picture is prepared, so a throw there
    // still frees the mask.
    TBitmap* prepared = PrepareForDisplay(result.release());
    AMask = mask.release();
    return prepared;
  } catch (...) {
    AMask = nullptr;
    return nullptr;
  }
}

TBitmap* LoadImageFile(const std::string& FileName, TTransparency& Transparent, TBitmap*& AMask)
{
  AMask = nullptr;
  if (!FileExists(FileName))
    return nullptr;
  try {
    TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
    // Files above 64 MiB are refused before anything is read.
    if (file.Size() > image_limits::MaxFileBytes)
      return nullptr;
    TMemoryStream stream;
    stream.LoadFromStream(&file);
    return DecodeImageStream(&stream, Transparent, AMask);
  } catch (...) {
    return nullptr;
  }
}
