// Runs of 32-bit values: the pixel rows of scratch bitmaps and shadow
// buffers are filled and moved with these.
#pragma once

#include <cstddef>
#include <cstdint>

// Count values from Dest on become Value (nothing for a count of 0 or less).
void FillDwords(std::uint32_t* Dest, std::ptrdiff_t Count, std::uint32_t Value);
// Count values move from Source to Dest; the two runs may overlap.
void MoveDwords(const std::uint32_t* Source, std::uint32_t* Dest, std::ptrdiff_t Count);
