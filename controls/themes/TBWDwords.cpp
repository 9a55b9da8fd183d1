/*
 * Sets or moves runs of 32-bit values, doing nothing for a count of zero or less and skipping a
 * move onto itself.
 */
#include "controls/themes/TBWDwords.h"

#include <algorithm>
#include <cstring>

void FillDwords(std::uint32_t* Dest, std::ptrdiff_t Count, std::uint32_t Value)
{
  if (Count > 0)
    std::fill(Dest, Dest + Count, Value);
}

void MoveDwords(const std::uint32_t* Source, std::uint32_t* Dest, std::ptrdiff_t Count)
{
  if (Count > 0 && Source != Dest)
    std::memmove(Dest, Source, size_t(Count) * sizeof(std::uint32_t));
}
