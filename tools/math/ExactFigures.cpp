#include "tools/math/ExactFigures.h"

#include <array>

#include "game/WinRules.h"
#include "tools/math/TargetDistribution.h"

namespace vornix::math {

Figures ExactFigures(const TargetDistribution& targets, int bet, bool isStreak) {
  // Grouping compares payline symbols, so what matters is the weight of each line.
  std::array<long long, kSymbols * kSymbols * kSymbols> lineWeight{};
  for (int p0 = 0; p0 < kPositions; ++p0)
    for (int p1 = 0; p1 < kPositions; ++p1)
      for (int p2 = 0; p2 < kPositions; ++p2) {
        const Line line = PaylineOf({p0, p1, p2});
        lineWeight[(line[0] * kSymbols + line[1]) * kSymbols + line[2]] += targets.Weight({p0, p1, p2});
      }

  const long double total = (long double)targets.Denominator();
  long double win = 0, hits = 0, grouped = 0;
  for (int code = 0; code < int(lineWeight.size()); ++code) {
    if (lineWeight[code] == 0) continue;
    const Line line{code / (kSymbols * kSymbols), code / kSymbols % kSymbols, code % kSymbols};
    const int pays = EvaluateLine(line, bet).win;
    if (pays <= 0) continue;
    const long double p = lineWeight[code] / total;
    win += p * pays;
    hits += p;
    // Each of the other five machines shows the same line with probability p and adds
    // one to the group size that multiplies this machine's win.
    grouped += p * pays * (1 + 5 * p);
  }
  return {bet, isStreak, win / bet, hits, grouped / bet};
}

}  // namespace vornix::math
