// The LZW decoder of GIF image data (variable code size up to 12 bits, clear
// and end codes). Codes are read least significant bit first; bytes past the
// end of the data count as zero.
#pragma once

#include <cstddef>
#include <cstdint>

// Decodes Data into Out (Count bytes, already zeroed) in stream order.
// Decoding goes on until the end code, or until the data is used up after a
// code; pixels past Count are dropped. Data that does not begin with a clear
// code starts with the next free code at 0. Errors: geLZWCodeSize for a
// minimum code size above 11, geLZWDataFormat for an end code right after a
// clear code or a code past the next free one (so a first code other than 0
// without a clear code before it).
void GifLzwDecode(int MinCodeSize, const std::uint8_t* Data, std::size_t Size, std::uint8_t* Out,
                  std::size_t Count);
