#pragma once
// Exact figures from the target distribution: every payline's probability, paid by
// the game's own line rules.
#include <array>

#include "game/WinRules.h"
#include "game/odds/Figures.h"
#include "game/odds/ReelStrips.h"

namespace vornix::math {

class TargetDistribution;

Figures ExactFigures(const TargetDistribution& targets, int bet, bool isStreak);

// Grouping compares payline symbols, so what matters is the weight of each line
// (over targets.Denominator()), indexed by PaylineWinTable::Index: (s0 × 7 + s1) × 7 + s2.
inline constexpr int kLineCodes = kSymbols * kSymbols * kSymbols;
using LineWeightTable = std::array<long long, kLineCodes>;
LineWeightTable LineWeights(const TargetDistribution& targets);
Line LineOf(int code);

// Probability that one machine's payline shows each win type, indexed by the win type
// (1..9; entry 0 is unused). The win type of a line does not depend on the bet.
using WinTypeOdds = std::array<long double, 10>;
WinTypeOdds ExactWinTypeOdds(const TargetDistribution& targets);

}  // namespace vornix::math
