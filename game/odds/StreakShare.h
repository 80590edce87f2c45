#pragma once
// The long-run share of spins played inside a lucky streak at each bet, as the math
// report's session simulation gives it (`vornix-math --streaks --spins 1000000`: 64
// sessions per bet of 1,000,000 spins each, from 1,000 credits, with 1,000 free credits
// whenever a spin is not covered; seed 1), with its 99 % interval. A test plays shorter
// sessions on another seed and checks that these figures lie within their interval.
#include <array>

namespace vornix::math {

struct StreakShareFigure {
  double share, low, high;  // fractions of all spins
};

// Bet 1..3 at index bet - 1.
inline constexpr std::array<StreakShareFigure, 3> kStreakShare{{
    {0.055095, 0.054785, 0.055405},
    {0.072383, 0.071778, 0.072989},
    {0.087449, 0.086598, 0.088300},
}};

}  // namespace vornix::math
