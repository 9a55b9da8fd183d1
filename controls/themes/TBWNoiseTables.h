// Noise tables: eight looping tables of low and high values made of a few
// sine waves with random phases, and 1024 random positions into them. They
// are made when the theme layer starts, for textures that want an irregular
// grain; no look of the built-in themes reads them.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

struct TNoiseEntry {
  std::int16_t Low;
  std::int16_t High;
};

struct TNoisePointer {
  std::uint8_t Table;     // 0 .. 7
  std::uint16_t Position; // inside that table; odd for odd pointer numbers, else even
};

constexpr int NoiseTableCount = 8;
constexpr int NoisePointerCount = 1024;

struct TNoiseTables {
  std::array<std::vector<TNoiseEntry>, NoiseTableCount> Tables; // 50 .. 100 entries each
  std::array<TNoisePointer, NoisePointerCount> Pointers;
};

// Built on first use from the layer's random sequence, the same in every run.
const TNoiseTables& NoiseTables();
// The tables of a given seed (for tests and for a fresh grain).
TNoiseTables MakeNoiseTables(std::uint32_t Seed);
