/*
 * Reads BMP files and packed DIBs into DIB-section bitmaps, and writes a bitmap back out as a BMP
 * file. Both readers and BmpFileSize parse the header with ReadDibHeader, which checks no values.
 * ReadDib then validates the sizes, picks the colour masks, checks that the colour table and every
 * stored row lie inside the data, and converts row by row into a new bitmap whose handle comes
 * from AddObject. The file entry points strip the 14-byte file header and pass the pixel offset
 * relative to the DIB. The packed form passes 0, so its bits are taken to follow the colour table.
 */
#include "platform/win/gdi/BmpFormat.h"

#include <cstring>

#include "platform/base/LittleEndian.h"
#include "platform/win/gdi/Bitmaps.h"
#include "platform/win/gdi/Objects.h"
#include "platform/win/gdi/detail/GdiObjects.h"

using namespace gdi;

namespace {

constexpr std::size_t kMaxPixels = std::size_t(1) << 26;  // 64 megapixels

int MaskShift(uint32_t mask)
{
  int s = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++s;
  }
  return s;
}
// Length of the run of ones starting at the mask's lowest set bit, after MaskShift has counted the
// zeros below it: 0x03E0 gives a shift of 5 and 5 bits, 0xFF0000 gives 16 and 8.
int MaskBits(uint32_t mask)
{
  mask >>= MaskShift(mask);
  int n = 0;
  while (mask & 1) {
    mask >>= 1;
    ++n;
  }
  return n;
}
// Scales the field that mask selects in v to 0..255. Fields of 8 bits or more keep their top 8
// bits. Shorter fields repeat their bits downward, so a 5-bit 31 becomes 248 | 7 = 255 and a 5-bit
// 16 becomes 128 | 4 = 132, and full scale maps to 255.
uint32_t Expand(uint32_t v, uint32_t mask)
{
  if (!mask)
    return 0;
  int bits = MaskBits(mask);
  v = (v & mask) >> MaskShift(mask);
  if (bits >= 8)
    return v >> (bits - 8);
  // Spread fewer bits over the byte.
  uint32_t out = 0;
  // Each pass places the field once more, lower down: for 5 bits, pass 0 fills bits 7..3 and pass
  // 5 fills bits 2..0, with the rest shifted out.
  for (int filled = 0; filled < 8; filled += bits)
    out |= (v << 8 >> bits) >> filled;
  return out & 0xFF;
}

// What the header at the start of a DIB says, unchecked.
struct TDibHeader {
  uint32_t Size = 0;
  int Width = 0;
  int Height = 0;  // negative: rows top-down
  int BitCount = 0;
  uint32_t Compression = BI_RGB;
  uint32_t ColorsUsed = 0;
  std::size_t Entry = 4;  // bytes per colour table entry
};

// False for a header size it does not know or a header the data cuts short.
bool ReadDibHeader(const uint8_t* data, std::size_t size, TDibHeader& h)
{
  if (size < 12)
    return false;
  h.Size = ReadLE32(data);
  // Core header: 16-bit width and signed 16-bit height, and 3-byte colour entries with no reserved
  // byte.
  if (h.Size == 12) {
    h.Width = ReadLE16(data + 4);
    h.Height = int16_t(ReadLE16(data + 6));
    h.BitCount = ReadLE16(data + 10);
    h.Entry = 3;
    return true;
  }
  if (h.Size != 40 && h.Size != 52 && h.Size != 56 && h.Size != 108 && h.Size != 124)
    return false;
  if (size < h.Size)
    return false;
  h.Width = int32_t(ReadLE32(data + 4));
  h.Height = int32_t(ReadLE32(data + 8));
  h.BitCount = ReadLE16(data + 14);
  h.Compression = ReadLE32(data + 16);
  h.ColorsUsed = ReadLE32(data + 32);
  return true;
}

// pixelOffset: where the bits start, counted from data (0: right after the table).
HBITMAP ReadDib(const uint8_t* data, std::size_t size, std::size_t pixelOffset)
{
  TDibHeader header;
  if (!ReadDibHeader(data, size, header))
    return nullptr;
  const uint32_t headerSize = header.Size, compression = header.Compression, colorsUsed = header.ColorsUsed;
  const int width = header.Width, height = header.Height, bitCount = header.BitCount;
  const std::size_t entry = header.Entry;
  // INT32_MIN is refused because negating it for rows would overflow int.
  if (width <= 0 || height == 0 || height == INT32_MIN || width > 0x8000)
    return nullptr;
  int rows = height < 0 ? -height : height;
  if (rows > 0x8000 || std::size_t(width) * std::size_t(rows) > kMaxPixels)
    return nullptr;
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
    return nullptr;
  uint32_t masks[3] = {0, 0, 0};
  std::size_t tableStart = headerSize;
  if (compression == BI_BITFIELDS && (bitCount == 16 || bitCount == 32)) {
    // A 40-byte header has the three masks right after it, so a packed DIB's bits begin at 52.
    // Longer headers hold the masks at the same offset 40 inside themselves.
    if (headerSize == 40) {
      if (size < 52)
        return nullptr;
      tableStart = 52;
    }
    for (int i = 0; i < 3; ++i)
      masks[i] = ReadLE32(data + 40 + 4 * i);
  } else if (compression != BI_RGB) {
    return nullptr;  // run-length and embedded formats are not read
  } else if (bitCount == 16) {
    masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
  } else if (bitCount == 32) {
    masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
  }
  std::size_t colors = 0;
  if (bitCount <= 8) {
    // ColorsUsed trims the table only when it is nonzero and below the depth's maximum: 8 bits
    // with 0 or 300 gives 256 entries, and with 16 gives 16.
    colors = colorsUsed && colorsUsed < (1u << bitCount) ? colorsUsed : (1u << bitCount);
    if (tableStart + colors * entry > size)
      return nullptr;
  }
  // Rows are padded to whole 32-bit words: 3 pixels at 24 bits are 72 bits, rounded up to 96, so
  // 12 bytes.
  std::size_t stride = ((std::size_t(width) * std::size_t(bitCount) + 31) / 32) * 4;
  // For a file, pixelOffset is at least 12 because ReadBmpFile rejects less, so only packed DIBs
  // use the end of the table.
  std::size_t bitsAt = pixelOffset ? pixelOffset : tableStart + colors * entry;
  // Compared against the bytes left after bitsAt, so the sum bitsAt + stride × rows is never
  // formed.
  if (bitsAt > size || stride * std::size_t(rows) > size - bitsAt)
    return nullptr;

  int outBits = bitCount <= 8 ? bitCount : bitCount == 32 ? 32 : 24;
  auto bm = NewBitmap(width, rows, outBits, true, true);
  if (!bm)
    return nullptr;
  std::vector<RGBQUAD> table;
  for (std::size_t i = 0; i < colors; ++i) {
    const uint8_t* q = data + tableStart + i * entry;
    table.push_back(RGBQUAD{q[0], q[1], q[2], 0});
  }
  bm->SetColors(std::move(table));
  bool alphaMask = headerSize >= 56 && compression == BI_BITFIELDS;
  uint32_t amask = alphaMask ? ReadLE32(data + 52) : (bitCount == 32 && compression == BI_RGB ? 0xFF000000 : 0);
  // Output row y reads stored row rows - 1 - y when the height is positive, so the result is
  // always top-down.
  for (int y = 0; y < rows; ++y) {
    // Stored rows: bottom-up unless the height is negative.
    const uint8_t* src = data + bitsAt + stride * std::size_t(height > 0 ? rows - 1 - y : y);
    uint8_t* dst = bm->RowPtr(y);
    if (bitCount <= 8 || bitCount == 24) {
      std::memcpy(dst, src, std::size_t(bm->Stride));
      if (bitCount <= 8)  // indexes beyond the table read as its first colour
        for (int x = 0; x < width; ++x) {
          // Bit position of pixel x inside its byte: at 4 bits an even x is the high nibble, and
          // at 1 bit pixels run from bit 7 down. For x = 3 at 4 bits this is byte 1, shift 0.
          int shift = bitCount == 8 ? 0 : bitCount == 4 ? ((x & 1) ? 0 : 4) : 7 - (x & 7);
          std::size_t byte = std::size_t(x) * std::size_t(bitCount) / 8;
          // The out-of-range index is cleared to 0 in place, leaving the other pixels of that byte
          // unchanged.
          if (((dst[byte] >> shift) & ((1 << bitCount) - 1)) >= int(colors))
            dst[byte] = uint8_t(dst[byte] & ~(((1 << bitCount) - 1) << shift));
        }
      continue;
    }
    for (int x = 0; x < width; ++x) {
      uint32_t v = bitCount == 16 ? ReadLE16(src + 2 * x) : ReadLE32(src + 4 * x);
      uint32_t r = Expand(v, masks[0]), g = Expand(v, masks[1]), b = Expand(v, masks[2]);
      if (bitCount == 16) {
        dst[3 * x] = uint8_t(b);
        dst[3 * x + 1] = uint8_t(g);
        dst[3 * x + 2] = uint8_t(r);
      } else {
        // Alpha is shifted down but not scaled like the colour channels, so a mask narrower than 8
        // bits gives values below 255.
        uint32_t a = amask ? (v & amask) >> MaskShift(amask) : 0;
        uint32_t px = (a << 24) | (r << 16) | (g << 8) | b;
        std::memcpy(dst + 4 * x, &px, 4);
      }
    }
  }
  return AddObject(bm);
}

}  // namespace

bool IsBmpFile(const void* data, std::size_t size)
{
  const auto* p = static_cast<const uint8_t*>(data);
  return data && size >= 18 && p[0] == 'B' && p[1] == 'M';
}

HBITMAP ReadBmpFile(const void* data, std::size_t size)
{
  if (!IsBmpFile(data, size))
    return nullptr;
  const auto* p = static_cast<const uint8_t*>(data);
  uint32_t offBits = ReadLE32(p + 10);
  // The bits can't start before the end of the smallest, 12-byte, info header, nor past the data.
  if (offBits < 14 + 12 || offBits > size)
    return nullptr;
  return ReadDib(p + 14, size - 14, offBits - 14);
}

bool BmpFileSize(const void* data, std::size_t size, int& width, int& height)
{
  TDibHeader header;
  if (!IsBmpFile(data, size) || !ReadDibHeader(static_cast<const uint8_t*>(data) + 14, size - 14, header))
    return false;
  width = header.Width;
  // Rows are a positive count for either row order. INT32_MIN has no positive int and becomes
  // INT32_MAX. The width is returned as stored.
  height = header.Height == INT32_MIN ? INT32_MAX : header.Height < 0 ? -header.Height : header.Height;
  return true;
}

HBITMAP ReadPackedDib(const void* data, std::size_t size)
{
  return data ? ReadDib(static_cast<const uint8_t*>(data), size, 0) : nullptr;
}

std::vector<uint8_t> WriteBmpFile(HBITMAP bitmap, int bitCount)
{
  auto b = Lookup<TGdiBitmap>(bitmap);
  if (!b)
    return {};
  // 16-bit bitmaps default to 24 bits, since 16 is not a depth this writer accepts.
  if (bitCount == 0)
    bitCount = b->BitsPixel == 16 ? 24 : b->BitsPixel;
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32)
    return {};
  std::vector<uint8_t> buffer(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
  auto* info = reinterpret_cast<BITMAPINFO*>(buffer.data());
  info->bmiHeader = BITMAPINFOHEADER();
  info->bmiHeader.biWidth = b->Width;
  info->bmiHeader.biHeight = b->Height;
  info->bmiHeader.biBitCount = WORD(bitCount);
  std::size_t stride = ((std::size_t(b->Width) * std::size_t(bitCount) + 31) / 32) * 4;
  std::vector<uint8_t> bits(stride * std::size_t(b->Height));
  if (GetDIBits(nullptr, bitmap, 0, UINT(b->Height), bits.data(), info, DIB_RGB_COLORS) != b->Height)
    return {};
  std::size_t colors = bitCount <= 8 ? (std::size_t(1) << bitCount) : 0;
  std::vector<uint8_t> out;
  // Bits follow the 14-byte file header, the 40-byte info header and a full 2^bitCount table: at 8
  // bits, 14 + 40 + 1024 = 1078.
  uint32_t offBits = uint32_t(14 + 40 + colors * 4);
  AppendLE16(out, 0x4D42);
  AppendLE32(out, offBits + uint32_t(bits.size()));
  AppendLE32(out, 0);
  AppendLE32(out, offBits);
  AppendLE32(out, 40);
  AppendLE32(out, uint32_t(b->Width));
  AppendLE32(out, uint32_t(b->Height));
  AppendLE16(out, 1);
  AppendLE16(out, uint16_t(bitCount));
  AppendLE32(out, BI_RGB);
  AppendLE32(out, uint32_t(bits.size()));
  AppendLE32(out, 3780);  // 96 pixels per inch
  AppendLE32(out, 3780);
  AppendLE32(out, uint32_t(colors));
  AppendLE32(out, 0);
  const uint8_t* table = buffer.data() + sizeof(BITMAPINFOHEADER);
  out.insert(out.end(), table, table + colors * 4);
  out.insert(out.end(), bits.begin(), bits.end());
  return out;
}
