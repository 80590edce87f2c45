/*
 * Pairs exact figures with simulated ones, row by row, and lists where they differ. BuildReport
 * fills both lists in one loop, so an equal index means the same bet and streak state;
 * Disagreements relies on that pairing, checks it, and tests each exact value against the interval
 * IntervalOf puts around the simulated mean.
 */
#include "tools/math/MathReport.h"

#include <stdexcept>

#include "game/WinRules.h"
#include "game/odds/ExactFigures.h"
#include "game/odds/TargetDistribution.h"

namespace vornix::math {

Interval IntervalOf(const Estimate& estimate, long double z) {
  return {estimate.mean - z * estimate.standardError, estimate.mean + z * estimate.standardError};
}

MathReport BuildReport(long long spins, std::uint64_t seed, int threads) {
  MathReport report;
  report.spins = spins;
  report.seed = seed;
  int row = 0;
  for (bool isStreak : {false, true}) {
    const TargetDistribution targets(ThresholdOf(isStreak));
    for (int bet = 1; bet <= kMaxBet; ++bet, ++row) {
      report.exact.push_back(ExactFigures(targets, bet, isStreak));
      // The row number selects the random streams, so another loop order would change the
      // simulated figures of a given seed.
      report.simulated.push_back(Simulate(seed, row, bet, isStreak, spins, threads));
    }
  }
  return report;
}

std::vector<Disagreement> Disagreements(const MathReport& report, long double z) {
  if (report.exact.size() != report.simulated.size()) throw std::invalid_argument("rows do not pair up");
  std::vector<Disagreement> out;
  for (size_t i = 0; i < report.exact.size(); ++i) {
    const Figures& exact = report.exact[i];
    const SimulatedFigures& sim = report.simulated[i];
    if (sim.figures.bet != exact.bet || sim.figures.isStreak != exact.isStreak)
      throw std::invalid_argument("rows do not pair up");
    const struct {
      const char* name;
      long double exact;
      const Estimate& simulated;
    } rows[] = {
        {"machineRtp", exact.machineRtp, sim.machineRtp},
        {"machineHit", exact.machineHit, sim.machineHit},
        {"sixRtp", exact.sixRtp, sim.sixRtp},
    };
    // Both bounds count as inside; with a standard error of 0 the interval shrinks to the mean and
    // only an equal value holds.
    for (const auto& row : rows)
      if (!IntervalOf(row.simulated, z).Holds(row.exact))
        out.push_back({exact.bet, exact.isStreak, row.name, row.exact, row.simulated});
  }
  return out;
}

}  // namespace vornix::math
