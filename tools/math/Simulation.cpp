/*
 * Plays spins on many threads and turns their integer totals into means with standard errors.
 * Simulate splits the spins over kStreams generators, lets PlaySpins fill one SpinSums for each,
 * merges them and hands the total to FiguresOf, which scales it through EstimateOf. Floating point
 * enters only after the merge, so thread timing cannot change a result.
 */
#include "tools/math/Simulation.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "tools/math/FastRandom.h"
#include "tools/math/StreamRunner.h"

namespace vornix::math {
namespace {

// Mean and standard error of the mean of samples x / scale, from exact sums.
Estimate EstimateOf(std::uint64_t sum, Wide sumSquares, long long n, long double scale) {
  // Widened first so the products below are formed in 128 bits. The difference cannot go below
  // zero, so unsigned arithmetic is enough.
  const Wide count = Wide(n);
  // n Σx² − (Σx)², exact, over n²(n − 1): the sample variance over n.
  const Wide spread = count * sumSquares - Wide(sum) * Wide(sum);
  const long double variance = (long double)spread / ((long double)n * (long double)(n - 1));
  // Two samples 0 and 6 at scale 6 give a spread of 36, a variance of 18, and so a mean and
  // standard error of 0.5 each.
  return {(long double)sum / n / scale, std::sqrt(variance / n) / scale};
}

}  // namespace

void SpinSums::Add(const SpinSums& o) {
  spins += o.spins;
  lineWins += o.lineWins;
  winners += o.winners;
  paid += o.paid;
  lineWinsSquared += o.lineWinsSquared;
  winnersSquared += o.winnersSquared;
  paidSquared += o.paidSquared;
}

SimulatedFigures FiguresOf(const SpinSums& sums, int bet, bool isStreak) {
  if (sums.spins < 2) throw std::invalid_argument("at least 2 spins");
  SimulatedFigures result;
  result.spins = sums.spins;
  const long double money = (long double)kMachines * bet;
  result.machineRtp = EstimateOf(sums.lineWins, sums.lineWinsSquared, sums.spins, money);
  result.machineHit = EstimateOf(sums.winners, sums.winnersSquared, sums.spins, kMachines);
  result.sixRtp = EstimateOf(sums.paid, sums.paidSquared, sums.spins, money);
  result.figures = {bet, isStreak, result.machineRtp.mean, result.machineHit.mean, result.sixRtp.mean};
  return result;
}

SimulatedFigures Simulate(std::uint64_t seed, int row, int bet, bool isStreak, long long spins, int threads) {
  if (spins < 2) throw std::invalid_argument("at least 2 spins");
  std::array<SpinSums, kStreams> streams{};
  RunStreams(kStreams, threads, [&](int s) {
    // The remainder goes to the first streams: 100 spins over 64 streams make 36 streams of 2 and
    // 28 of 1.
    const long long share = spins / kStreams + (s < spins % kStreams ? 1 : 0);
    // Each row owns a block of 64 stream numbers, row 2 having 128 to 191, so no two rows share
    // draws.
    FastRandom random(seed, std::uint64_t(row) * kStreams + std::uint64_t(s));
    SpinSums sums;  // local: threads writing neighbouring sums would share cache lines
    PlaySpins(random, bet, isStreak, share, sums);
    streams[size_t(s)] = sums;
  });
  SpinSums total;
  for (const SpinSums& s : streams) total.Add(s);
  return FiguresOf(total, bet, isStreak);
}

}  // namespace vornix::math
