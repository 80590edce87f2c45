/*
 * Maps a streak state to the threshold constant DrawLuckyThreshold returns.
 */
#include "game/odds/Figures.h"

#include "game/SpinDraw.h"

namespace vornix::math {

int ThresholdOf(bool isStreak) {
  return isStreak ? kLuckyThreshold : kNormalThreshold;
}

}  // namespace vornix::math
