#pragma once
// Spins played with the game's own draws and rules (the one six-machine spin), and
// the figures they give.
#include <array>
#include <cstdint>

#include "game/SixMachines.h"
#include "game/odds/Figures.h"
#include "game/odds/ReelStrips.h"

namespace vornix::math {

using vornix::kMachines;

// A sample mean and the standard error of that mean.
struct Estimate {
  long double mean = 0;
  long double standardError = 0;
};

struct SimulatedFigures {
  Figures figures;  // the sample means
  long long spins = 0;
  Estimate machineRtp, machineHit, sixRtp;
};

// One spin's counts: the six machines' line wins before grouping, how many of them
// won, and what the six paid with grouping.
struct SpinCounts {
  int lineWins = 0, winners = 0, paid = 0;
};

template <class Generator>
SpinCounts CountSpin(Generator& random, int bet, bool isStreak) {
  const auto stops = DrawSpin(random, ThresholdOf(isStreak));
  std::array<Line, kMachines> lines{};
  for (int m = 0; m < kMachines; ++m) lines[m] = PaylineOf(stops[m]);
  const SpinWins wins = SettleWins(lines, bet);
  SpinCounts c;
  for (int win : wins.lineWin) {
    c.lineWins += win;
    c.winners += win > 0;
  }
  c.paid = wins.total;
  return c;
}

// One spin's figures: each is the mean over its six machines, so spins are
// independent samples of the same expectations as the exact figures.
struct SpinSample {
  long double machineRtp = 0, machineHit = 0, sixRtp = 0;
};

template <class Generator>
SpinSample PlaySpin(Generator& random, int bet, bool isStreak) {
  const SpinCounts c = CountSpin(random, bet, isStreak);
  return {(long double)c.lineWins / (kMachines * bet), (long double)c.winners / kMachines,
          (long double)c.paid / (kMachines * bet)};
}

// Exact sums over spins (and their squares), from which means and spreads follow. Sums
// of several streams add up to the same figures whatever the order.
__extension__ typedef unsigned __int128 Wide;
struct SpinSums {
  long long spins = 0;
  std::uint64_t lineWins = 0, winners = 0, paid = 0;
  Wide lineWinsSquared = 0, winnersSquared = 0, paidSquared = 0;

  void Add(const SpinCounts& c) {
    ++spins;
    lineWins += std::uint64_t(c.lineWins);
    winners += std::uint64_t(c.winners);
    paid += std::uint64_t(c.paid);
    lineWinsSquared += Wide(std::uint64_t(c.lineWins) * std::uint64_t(c.lineWins));
    winnersSquared += Wide(std::uint64_t(c.winners) * std::uint64_t(c.winners));
    paidSquared += Wide(std::uint64_t(c.paid) * std::uint64_t(c.paid));
  }
  void Add(const SpinSums& o);
};

template <class Generator>
void PlaySpins(Generator& random, int bet, bool isStreak, long long spins, SpinSums& sums) {
  for (long long i = 0; i < spins; ++i) sums.Add(CountSpin(random, bet, isStreak));
}

// The figures of the spins summed; at least 2 spins, so that the spread is defined.
SimulatedFigures FiguresOf(const SpinSums& sums, int bet, bool isStreak);

// The spins of one row are played in this many independent seeded streams, whatever
// the number of threads, and merged in stream order: a seed gives the same figures on
// any machine.
inline constexpr int kStreams = 64;

// Spins for bet and streak state from `seed`, stream `row * kStreams + s` for stream s.
SimulatedFigures Simulate(std::uint64_t seed, int row, int bet, bool isStreak, long long spins, int threads);

}  // namespace vornix::math
