#pragma once
// The draws of one spin, in the order the game makes them, so that a seeded run is
// reproducible and the math report can play the very same draws.
#include <array>

namespace vornix {

class Random;

inline constexpr int kStripLength = 30;
inline constexpr int kLuckyThreshold = 60;
inline constexpr int kNormalThreshold = 30;

// The lucky threshold L of a spin; counts the streak down or starts a new one.
// credit is after the stake, spinCount the stored count before this spin.
int DrawLuckyThreshold(Random& random, int& luckyTimer, long long credit, int spinCount, int bet);

namespace detail {

// A later reel: a free draw, or one that avoids the super symbol and, while every
// earlier reel shows a symbol, sometimes forces a blank.
template <class Generator>
int DrawLaterReel(Generator& random, int threshold, bool earlierBlank) {
  const int n = kStripLength;
  if (random.Range(0, 100) < threshold) return random.Range(0, n);
  if (earlierBlank) return random.Range(1, n);
  if (random.Range(0, 100) < 10) return 2 * random.Range(0, n / 2) + 1;
  return random.Range(1, n);
}

}  // namespace detail

// Target strip positions of one machine's three reels for threshold L. Any generator
// with the platform's Range(a, b) serves, so the math report may use a faster one.
template <class Generator>
std::array<int, 3> DrawTargets(Generator& random, int threshold) {
  const int n = kStripLength;
  std::array<int, 3> p{};
  p[0] = random.Range(0, 100) < threshold ? random.Range(0, n) : random.Range(1, n);
  p[1] = detail::DrawLaterReel(random, threshold, p[0] % 2 == 1);
  p[2] = detail::DrawLaterReel(random, threshold, p[0] % 2 == 1 || p[1] % 2 == 1);
  return p;
}

}  // namespace vornix
