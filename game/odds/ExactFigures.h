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

// Probability that one machine's payline shows each win type, indexed by the win type
// (1..9; entry 0 is unused). The win type of a line does not depend on the bet.
using WinTypeOdds = std::array<long double, 10>;
WinTypeOdds ExactWinTypeOdds(const TargetDistribution& targets);

}  // namespace vornix::math
