#pragma once
// Exact distribution of one machine's target positions for a lucky threshold L, as
// integer weights: P(p0, p1, p2) = Weight / Denominator with no rounding anywhere.
#include <array>

#include "game/odds/ReelStrips.h"

namespace vornix::math {

class TargetDistribution {
 public:
  // threshold: the percentage of free draws, 0..100; std::invalid_argument otherwise.
  explicit TargetDistribution(int threshold);

  int Threshold() const { return _threshold; }
  // Denominator of a whole triple; the weights of all triples sum to it.
  long long Denominator() const { return _reelDenominator * _reelDenominator * _reelDenominator; }
  long long Weight(const Targets& p) const;
  long double Probability(const Targets& p) const { return (long double)Weight(p) / Denominator(); }

 private:
  // How a reel's target is drawn when its free draw fails.
  enum Rule { kFirstReel, kAfterBlank, kAfterSymbols, kRuleCount };

  int _threshold;
  long long _reelDenominator = 1;
  std::array<std::array<long long, kPositions>, kRuleCount> _reel{};  // weights over _reelDenominator
};

}  // namespace vornix::math
