#pragma once
// Spins played with the game's own draws and rules, and the figures they give.
#include <cstdint>

#include "game/SixMachines.h"
#include "tools/math/Figures.h"

namespace vornix {
class Random;
}

namespace vornix::math {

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

// One spin's figures: each is the mean over its six machines, so spins are
// independent samples of the same expectations as the exact figures.
struct SpinSample {
  long double machineRtp = 0, machineHit = 0, sixRtp = 0;
};

SpinSample PlaySpin(Random& random, int bet, bool isStreak);

// spins >= 2, so that the spread is defined.
SimulatedFigures Simulate(Random& random, int bet, bool isStreak, long long spins);

}  // namespace vornix::math
