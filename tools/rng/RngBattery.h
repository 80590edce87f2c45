#pragma once
// A fixed battery of statistical tests on the game's draws as a spin makes them: for
// each reel, the fit of its stops to the exact distribution the draw rules give
// (chi-square), and whether consecutive stops are independent (a runs test on
// blank / symbol and the lag-1 serial correlation). The battery as a whole is held at
// 99 % confidence: each of its statistics at 1 - 0.01 / (their number), so a sound
// generator fails it at most once in a hundred seeds.
#include <array>
#include <string>
#include <vector>

#include "game/SixMachines.h"
#include "game/SpinDraw.h"

namespace vornix::rng {

inline constexpr long double kBatteryConfidence = 0.99;
inline constexpr std::array<int, 2> kThresholds{kNormalThreshold, kLuckyThreshold};

struct Statistic {
  std::string name;          // e.g. "threshold 30, reel 0: chi-square (29 degrees of freedom)"
  long double value = 0;     // chi-square, or |z|
  long double critical = 0;  // the largest value that passes
  bool Passes() const { return value <= critical; }
};

struct BatteryResult {
  std::vector<Statistic> statistics;
  bool Passes() const;
  std::string Text() const;  // one line per statistic with its critical value, then the verdict
};

// Each reel's stops in draw order: machine 0 to 5 of the first spin, then of the next.
using ReelStops = std::array<std::vector<int>, 3>;

template <class Generator>
ReelStops DrawStops(Generator& random, long long drawsPerReel, int threshold) {
  ReelStops stops;
  for (auto& s : stops) s.reserve(drawsPerReel);
  while ((long long)stops[0].size() < drawsPerReel)
    for (const Stops& machine : DrawSpin(random, threshold)) {
      if ((long long)stops[0].size() == drawsPerReel) break;
      for (int r = 0; r < 3; ++r) stops[r].push_back(machine[r]);
    }
  return stops;
}

// Critical values: the chi-square with `degrees` degrees of freedom whose upper tail is
// `level`, and the |z| of a two-sided normal test at `level`.
long double ChiSquareCritical(long double level, int degrees);
long double NormalCritical(long double level);

// The statistics of one threshold's stops, at the battery's per-statistic level.
void TestStops(const ReelStops& stops, int threshold, BatteryResult& result);

// The whole battery on `drawsPerReel` stops per reel at each threshold.
template <class Generator>
BatteryResult RunBattery(Generator& random, long long drawsPerReel) {
  BatteryResult result;
  for (int threshold : kThresholds) TestStops(DrawStops(random, drawsPerReel, threshold), threshold, result);
  return result;
}

}  // namespace vornix::rng
