#pragma once
// Exact figures from the target distribution: every payline's probability, paid by
// the game's own line rules.
#include "tools/math/Figures.h"

namespace vornix::math {

class TargetDistribution;

Figures ExactFigures(const TargetDistribution& targets, int bet, bool isStreak);

}  // namespace vornix::math
