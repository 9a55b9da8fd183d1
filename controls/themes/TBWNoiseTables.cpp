/*
 * Builds the noise tables from a seeded Mersenne Twister, so a seed always yields the same tables;
 * NoiseTables builds the seed-0 set once and hands out that copy. All eight tables are filled
 * first, then the pointers draw from the same sequence.
 */
#include "controls/themes/TBWNoiseTables.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace {

// The run-time generator's random(N): 0 .. N - 1.
class TRandom {
public:
  explicit TRandom(std::uint32_t Seed) : FEngine(Seed) {}
  int Below(int N) { return std::uniform_int_distribution<int>(0, N - 1)(FEngine); }
  double Phase() { return std::uniform_real_distribution<double>(0.0, 2 * std::numbers::pi)(FEngine); }

private:
  std::mt19937 FEngine;
};

int Wave(double T, double P1, double P2, double P3, double P4)
{
  // The four amplitudes sum to 320, so peaks are clipped to ±255.
  const double v = 150 * std::sin(T + P1) + 100 * std::sin(2 * T + P2) + 50 * std::sin(3 * T + P3) +
                   20 * std::sin(4 * T + P4);
  return std::clamp(int(std::lround(v)), -255, 255);
}

std::vector<TNoiseEntry> MakeTable(TRandom& Random)
{
  // Below(101) gives 0 .. 100, so the length is 50 .. 100: a draw of 37 gives 137 / 2 = 68.
  const int length = (Random.Below(101) + 100) / 2;
  double phase[7];
  for (double& p : phase)
    p = Random.Phase();
  std::vector<TNoiseEntry> table(static_cast<std::size_t>(length));
  for (int j = 0; j < length; ++j) {
    // t covers one full period, so the table loops without a jump.
    const double t = 2 * std::numbers::pi * j / length;
    int p = Wave(t, 0, phase[0], phase[1], phase[2]);
    int q = Wave(t, phase[3], phase[4], phase[5], phase[6]);
    // Two values too far apart are drawn towards their mean.
    if (std::abs(p - q) > 300) {
      // Example: p = -200 and q = 150 differ by 350; the mean -25 gives -175 and 125.
      const int mean = (p + q) / 2;
      p = mean - 150;
      q = mean + 150;
    }
    table[std::size_t(j)] = {std::int16_t(std::min(p, q)), std::int16_t(std::max(p, q))};
  }
  return table;
}

}  // namespace

TNoiseTables MakeNoiseTables(std::uint32_t Seed)
{
  TRandom random(Seed);
  TNoiseTables noise;
  for (auto& table : noise.Tables)
    table = MakeTable(random);
  for (int i = 0; i < NoisePointerCount; ++i) {
    const int table = random.Below(NoiseTableCount);
    const int length = int(noise.Tables[std::size_t(table)].size());
    int position = random.Below(length);
    // Example: in a 67-entry table, a draw of 66 becomes 67, which is past the end, so 65 is used.
    if (i % 2 != 0) {
      position |= 1;
      // An odd table's last entry is even: forcing it odd would step past
      // the end, so the odd entry before it is taken.
      if (position >= length)
        position -= 2;
    } else {
      position &= ~1;
    }
    noise.Pointers[std::size_t(i)] = {std::uint8_t(table), std::uint16_t(position)};
  }
  return noise;
}

const TNoiseTables& NoiseTables()
{
  static const TNoiseTables tables = MakeNoiseTables(0);
  return tables;
}
