/*
 * Estimates what share of spins falls inside a lucky streak by playing whole sessions with a
 * running credit. SimulateStreakShare runs one PlaySession per stream, each with its own
 * FastDraws, and takes the mean and standard error over the sessions' shares.
 */
#include "tools/math/StreakShare.h"

#include <array>
#include <cmath>
#include <stdexcept>

#include "game/SpinDraw.h"
#include "platform/random/Random.h"
#include "tools/math/FastRandom.h"
#include "tools/math/StreamRunner.h"

namespace vornix::math {
namespace {

// The streak rule takes the platform's generator; the simulation's stands behind it.
class FastDraws final : public Random {
 public:
  FastDraws(std::uint64_t seed, std::uint64_t stream) : _random(seed, stream) {}
  int Range(int a, int b) override { return _random.Range(a, b); }
  // Hands out the same generator that Range draws from, so the streak rule and the reels consume
  // one sequence.
  FastRandom& Fast() { return _random; }

 private:
  FastRandom _random;
};

long double PlaySession(FastDraws& draws, int bet, long long spins) {
  const long long stake = (long long)kMachines * bet;
  long long credit = kStartCredits, streakSpins = 0;
  int luckyTimer = 0, spinCount = 0;
  for (long long i = 0; i < spins; ++i) {
    // The refill comes before the stake is taken, and the streak rule then sees the credit without
    // that stake; moving either step changes what the rule is given.
    if (credit < stake) credit += kRefillCredits;
    credit -= stake;
    const int threshold = DrawLuckyThreshold(draws, luckyTimer, credit, spinCount, bet);
    streakSpins += threshold == kLuckyThreshold;
    const auto stops = DrawSpin(draws.Fast(), threshold);
    std::array<Line, kMachines> lines{};
    for (int m = 0; m < kMachines; ++m) lines[m] = PaylineOf(stops[m]);
    credit += SettleWins(lines, bet).total;
    // The cap keeps the int counter from overflowing in very long sessions.
    if (spinCount < 1'000'000'000) ++spinCount;
  }
  return (long double)streakSpins / spins;
}

}  // namespace

Estimate SimulateStreakShare(std::uint64_t seed, int bet, long long spinsPerSession, int threads) {
  if (spinsPerSession < 1) throw std::invalid_argument("at least 1 spin");
  std::array<long double, kStreams> shares{};
  RunStreams(kStreams, threads, [&](int s) {
    // The offset keeps these streams apart from those of the report's rows, which start at 0.
    FastDraws draws(seed, 1'000'000 + std::uint64_t(bet) * kStreams + std::uint64_t(s));
    shares[size_t(s)] = PlaySession(draws, bet, spinsPerSession);
  });
  long double mean = 0;
  for (long double x : shares) mean += x;
  mean /= kStreams;
  long double spread = 0;
  for (long double x : shares) spread += (x - mean) * (x - mean);
  // Spins in a session depend on each other through credit and timer, so the session is the
  // sample: 64 shares, half 0.1 and half 0.3, give a mean of 0.2 and an error of about 0.0126.
  return {mean, std::sqrt(spread / (kStreams - 1) / kStreams)};
}

}  // namespace vornix::math
