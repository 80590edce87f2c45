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

namespace {

// A later reel: a free draw, or one that avoids the super symbol and, while every
// earlier reel shows a symbol, sometimes forces a blank.
int DrawLaterReel(Random& random, int threshold, bool earlierBlank) {
  const int n = kStripLength;
  if (random.Range(0, 100) < threshold) return random.Range(0, n);
  if (earlierBlank) return random.Range(1, n);
  if (random.Range(0, 100) < 10) return 2 * random.Range(0, n / 2) + 1;
  return random.Range(1, n);
}

}  // namespace

std::array<int, 3> DrawTargets(Random& random, int threshold) {
  const int n = kStripLength;
  std::array<int, 3> p{};
  p[0] = random.Range(0, 100) < threshold ? random.Range(0, n) : random.Range(1, n);
  p[1] = DrawLaterReel(random, threshold, p[0] % 2 == 1);
  p[2] = DrawLaterReel(random, threshold, p[0] % 2 == 1 || p[1] % 2 == 1);
  return p;
}

}  // namespace vornix
