#pragma once
// The three reel strips the report plays on, and the payline a set of targets shows.
#include <array>

#include "game/WinRules.h"

namespace vornix::math {

inline constexpr int kReels = 3;
inline constexpr int kPositions = 30;
inline constexpr int kSymbols = 7;  // ids 0..6

using Targets = std::array<int, kReels>;  // strip position of each reel
using Line = std::array<int, kReels>;     // payline symbol of each reel

using vornix::kReelStrips;  // the game's own strips

// The payline reads the middle row, which is the strip position itself.
constexpr Line PaylineOf(const Targets& targets) {
  return {kReelStrips[0][targets[0]], kReelStrips[1][targets[1]], kReelStrips[2][targets[2]]};
}

}  // namespace vornix::math
