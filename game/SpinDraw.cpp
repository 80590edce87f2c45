#include "game/SpinDraw.h"

#include "platform/random/Random.h"

namespace vornix {

int DrawLuckyThreshold(Random& random, int& luckyTimer, long long credit, int spinCount, int bet) {
  if (luckyTimer > 0) {
    luckyTimer -= 1;
    return kLuckyThreshold;
  }
  const long long c = credit;
  const int s = spinCount;
  // Tested in order; a test draws only when its credit and count conditions hold.
  const bool streak = s == 0 || c < 60LL * bet || (s < 50 && c < 2000 && random.Range(0, 100) < 20) ||
                      (c < 2000 && random.Range(0, 1000) < 5) ||
                      (c >= 2000 && c < 10000 && random.Range(0, 1000) < 4) ||
                      (c >= 10000 && random.Range(0, 1000) < 3);
  if (!streak) return kNormalThreshold;
  luckyTimer = random.Range(5, 10);
  luckyTimer -= 1;  // this spin is the first of the streak
  return kLuckyThreshold;
}

}  // namespace vornix
