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

// Target strip positions of one machine's three reels for threshold L.
std::array<int, 3> DrawTargets(Random& random, int threshold);

}  // namespace vornix
