/*
 * Turns a target distribution into exact returns and odds without simulating spins. LineWeights
 * folds the weights of all stop combinations into one integer per payline, and both figure
 * functions then walk those line codes, pay each through EvaluateLine and divide by the
 * denominator.
 */
#include "game/odds/ExactFigures.h"

#include "game/odds/TargetDistribution.h"

namespace vornix::math {

LineWeightTable LineWeights(const TargetDistribution& targets) {
  LineWeightTable lineWeight{};
  for (int p0 = 0; p0 < kPositions; ++p0)
    for (int p1 = 0; p1 < kPositions; ++p1)
      for (int p2 = 0; p2 < kPositions; ++p2) {
        const Line line = PaylineOf({p0, p1, p2});
        // Many stop combinations show the same line, so their weights add up under one code.
        lineWeight[(line[0] * kSymbols + line[1]) * kSymbols + line[2]] += targets.Weight({p0, p1, p2});
      }
  return lineWeight;
}

// Undoes the base-7 line code: 60 = 1 * 49 + 1 * 7 + 4 gives {1, 1, 4}.
Line LineOf(int code) {
  return {code / (kSymbols * kSymbols), code / kSymbols % kSymbols, code % kSymbols};
}

Figures ExactFigures(const TargetDistribution& targets, int bet, bool isStreak) {
  const auto lineWeight = LineWeights(targets);
  const long double total = (long double)targets.Denominator();
  long double win = 0, hits = 0, grouped = 0;
  for (int code = 0; code < kLineCodes; ++code) {
    if (lineWeight[code] == 0) continue;
    const int pays = EvaluateLine(LineOf(code), bet).win;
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

WinTypeOdds ExactWinTypeOdds(const TargetDistribution& targets) {
  const auto lineWeight = LineWeights(targets);
  std::array<long long, 10> typeWeight{};
  for (int code = 0; code < kLineCodes; ++code) {
    const int winType = EvaluateLine(LineOf(code), 1).winType;
    // Lines without a win carry type 100, which would index past the array.
    if (winType >= 1 && winType <= 9) typeWeight[winType] += lineWeight[code];
  }
  WinTypeOdds odds{};
  for (int t = 1; t <= 9; ++t) odds[t] = (long double)typeWeight[t] / targets.Denominator();
  return odds;
}

}  // namespace vornix::math
