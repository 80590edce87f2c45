#pragma once
// The whole report: exact and simulated figures for every bet and streak state, and
// where the two disagree.
#include <cstdint>
#include <string>
#include <vector>

#include "game/odds/Figures.h"
#include "tools/math/Simulation.h"

namespace vornix::math {

inline constexpr long double kConfidenceZ = 2.576;  // two-sided 99 % for one figure
// The verdict asks every one of the 18 figures to hold its exact value within its 99 %
// interval. With a fixed seed the run is the same every time; a new seed fails some
// figure now and then by chance (about one run in six), not because the game changed.
inline constexpr long double kAgreementZ = kConfidenceZ;

struct Interval {
  long double low = 0, high = 0;
  bool Holds(long double x) const { return low <= x && x <= high; }
};

Interval IntervalOf(const Estimate& estimate, long double z = kConfidenceZ);

struct MathReport {
  long long spins = 0;
  std::uint64_t seed = 0;
  std::vector<Figures> exact;               // bet 1..3, outside then inside a streak
  std::vector<SimulatedFigures> simulated;  // same order
};

// Every simulated row plays its spins in kStreams seeded streams of its own, spread
// over `threads` threads (0: one per core); the figures do not depend on the threads.
MathReport BuildReport(long long spins, std::uint64_t seed, int threads = 0);

struct Disagreement {
  int bet = 0;
  bool isStreak = false;
  std::string figure;  // "machineRtp", "machineHit" or "sixRtp"
  long double exact = 0;
  Estimate simulated;
};

// Figures whose exact value lies outside the simulated mean ± z standard errors.
std::vector<Disagreement> Disagreements(const MathReport& report, long double z);

}  // namespace vornix::math
