/*
 * Gives row-level access to a bitmap's pixels. TDIBReader sets the bitmap's pixel format and hands
 * out the bitmap's own scan lines. On the first RowPointer or SaveToStream, TDIBWriter copies the
 * bitmap with GetDIBits into a header, colour table and pixel buffer that it owns. Callers write
 * into those rows. Finish, which the destructor also runs, saves the copy as an in-memory BMP
 * file, loads it back into the bitmap and restores the palette. After Finish the writer is empty,
 * and the next row request builds a fresh copy.
 */
#include "controls/html/images/DIBAccess.h"

#include <cstring>
#include <new>

#include "controls/html/images/BitmapHelpers.h"
#include "controls/html/images/ImageLimits.h"
#include "platform/base/Exception.h"
#include "platform/base/MemoryStream.h"
#include "platform/classes/ClassesConsts.h"
#include "platform/win/gdi/gdi.h"

namespace {

constexpr const char* SInvalidBitmapImage = "Bitmap image is not valid";
constexpr const char* SInvalidPixelFormatText = "Invalid pixel format";
constexpr const char* SFailedToCreateDIB = "Failed to create DIB from Bitmap";
constexpr const char* SNoDIB = "Image has no DIB";
constexpr const char* SScanLineRange = "Scan line index out of range";
constexpr const char* SOutOfMemoryDIB = "Failed to allocate memory for GIF DIB";

}  // namespace

TDIBReader::TDIBReader(TBitmap* ABitmap, TPixelFormat APixelFormat) : TDIB(ABitmap, APixelFormat)
{
  FBitmap->SetPixelFormat(APixelFormat);
}

void* TDIBReader::RowPointer(int Row)
{
  return FBitmap->ScanLine(Row);
}

TDIBWriter::TDIBWriter(TBitmap* ABitmap, TPixelFormat APixelFormat) : TDIB(ABitmap, APixelFormat) {}

TDIBWriter::~TDIBWriter()
{
  // Any failure is swallowed, so freeing a writer never throws.
  try {
    Finish();
  } catch (...) {
    // Reported by Finish to a caller that asks; a destructor cannot.
  }
}

void TDIBWriter::CreateDIB()
{
  HBITMAP handle = FBitmap->Handle();
  if (!handle)
    throw GIFException(SInvalidBitmapImage);
  DIBSECTION ds;
  const int got = GetObject(handle, sizeof(ds), &ds);
  if (got == 0)
    throw GIFException(SInvalidBitmapImage);
  BITMAPINFOHEADER header;
  // A DIB section fills the whole DIBSECTION and has bits, so its header is kept, including the
  // row order given by the sign of biHeight. Any other bitmap gets a zeroed header with only its
  // size; its height is positive, so its rows are bottom-up.
  if (got >= int(sizeof(BITMAP) + sizeof(BITMAPINFOHEADER)) && ds.dsBm.bmBits) {
    header = ds.dsBmih;
  } else {
    header = BITMAPINFOHEADER{};
    header.biWidth = ds.dsBm.bmWidth;
    header.biHeight = ds.dsBm.bmHeight;
  }
  int bits;
  switch (FPixelFormat) {
  case pf1bit:
    bits = 1;
    break;
  case pf4bit:
    bits = 4;
    break;
  case pf8bit:
    bits = 8;
    break;
  case pf24bit:
    bits = 24;
    break;
  default:
    throw GIFException(SInvalidPixelFormatText);
  }
  const int height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
  if (!image_limits::SizeFits(header.biWidth, height))
    throw GIFException(SInvalidBitmapImage);
  header.biSize = sizeof(BITMAPINFOHEADER);
  header.biBitCount = WORD(bits);
  header.biPlanes = 1;
  header.biCompression = BI_RGB;
  header.biClrUsed = 0;
  // Rows are padded to whole 32-bit words: 10 pixels at 4 bits are 40 bits, (40 + 31) / 32 = 2
  // words, which is 8 bytes.
  FRowBytes = std::size_t(((header.biWidth * bits + 31) / 32) * 4);
  header.biSizeImage = DWORD(FRowBytes * std::size_t(height));
  // The table has four bytes per entry and one entry per index value: 8 bits give 256 entries, or
  // 1024 bytes. 24-bit rows have no table.
  const std::size_t tableSize = bits <= 8 ? (std::size_t(4) << bits) : 0;
  // If allocation fails, both buffers are emptied before EOutOfMemory is raised, so no half-built
  // copy is left behind.
  try {
    FInfo.assign(sizeof(BITMAPINFOHEADER) + tableSize, 0);
    FPixels.assign(header.biSizeImage, 0);
  } catch (const std::bad_alloc&) {
    FInfo.clear();
    FPixels.clear();
    throw EOutOfMemory(SOutOfMemoryDIB);
  }
  std::memcpy(FInfo.data(), &header, sizeof(header));

  HDC dc = CreateCompatibleDC(nullptr);
  HPALETTE old = nullptr;
  // The bitmap's palette is selected and realized in the memory DC while GetDIBits reads. The old
  // palette is put back before the DC is deleted.
  if (FBitmap->Palette()) {
    old = SelectPalette(dc, FBitmap->Palette(), FALSE);
    RealizePalette(dc);
  }
  const int read = GetDIBits(dc, handle, 0, UINT(height), FPixels.data(), reinterpret_cast<BITMAPINFO*>(FInfo.data()),
                             DIB_RGB_COLORS);
  if (old)
    SelectPalette(dc, old, FALSE);
  DeleteDC(dc);
  if (read == 0)
    throw GIFException(SFailedToCreateDIB);
  // The bitmap's palette becomes the colour table; entries past it are zero.
  if (bits <= 8 && FBitmap->Palette()) {
    const std::vector<PALETTEENTRY> entries = PaletteEntries(FBitmap->Palette());
    auto* table = reinterpret_cast<RGBQUAD*>(FInfo.data() + sizeof(BITMAPINFOHEADER));
    const std::size_t size = std::size_t(1) << bits;
    for (std::size_t i = 0; i < size; ++i)
      table[i] = i < entries.size() ? RGBQUAD{entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0} : RGBQUAD{};
  }
  FMade = true;
}

void* TDIBWriter::RowPointer(int Row)
{
  if (!FMade)
    CreateDIB();
  // A zero-sized image leaves no pixels, so asking for any of its rows raises.
  if (FPixels.empty())
    throw GIFException(SNoDIB);
  const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(FInfo.data());
  const int height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
  if (Row < 0 || Row >= height)
    throw EInvalidGraphicOperation(SScanLineRange);
  GdiFlush();
  // A positive height means rows are stored bottom-up: with height 10, row 0 is stored row 9.
  const int index = header->biHeight > 0 ? height - Row - 1 : Row;
  return FPixels.data() + std::size_t(index) * FRowBytes;
}

void TDIBWriter::SaveToStream(TStream* Stream)
{
  if (!FMade)
    CreateDIB();
  BITMAPFILEHEADER file;
  file.bfType = 0x4D42;
  // The file holds the file header, then the info header and colour table, then the pixels;
  // bfOffBits is where the pixels start.
  file.bfSize = DWORD(sizeof(file) + FInfo.size() + FPixels.size());
  file.bfOffBits = DWORD(sizeof(file) + FInfo.size());
  Stream->WriteBuffer(&file, sizeof(file));
  Stream->WriteBuffer(FInfo.data(), Integer(FInfo.size()));
  Stream->WriteBuffer(FPixels.data(), Integer(FPixels.size()));
}

void TDIBWriter::Finish()
{
  if (!FMade)
    return;
  // The palette is taken before loading, because loading replaces the bitmap's palette.
  const std::vector<PALETTEENTRY> palette = PaletteEntries(FBitmap->Palette());
  TMemoryStream stream;
  SaveToStream(&stream);
  stream.SetPosition(0);
  FBitmap->LoadFromStream(&stream);
  // Loading replaced the picture and its palette: give the palette back.
  if (!palette.empty())
    FBitmap->SetPalette(PaletteFromEntries(palette.data(), int(palette.size())));
  // Written back once: a second Finish has nothing new to give.
  FMade = false;
  FInfo.clear();
  FPixels.clear();
}
