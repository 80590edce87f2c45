#pragma once
// The figures of the report for one bet and streak state.

namespace vornix::math {

struct Figures {
  int bet = 1;
  bool isStreak = false;
  long double machineRtp = 0;  // E[line win] / bet of one machine, before grouping
  long double machineHit = 0;  // P(line win > 0) of one machine
  long double sixRtp = 0;      // E[paid win of the six machines] / (6 × bet), grouping included
};

// The lucky threshold of a streak state, as the game draws it.
int ThresholdOf(bool isStreak);

}  // namespace vornix::math
