#include "game/odds/TargetDistribution.h"

#include <numeric>
#include <stdexcept>

namespace vornix::math {
namespace {

// Every leaf of the draw tree is a product of the percentage draws d and e (1/100
// each) and one uniform draw over 30, 29 or 15 positions, so this scale makes each
// leaf an integer.
constexpr long long kScale = 100LL * 100 * (30 * 29);  // lcm(30, 29, 15) = 870

// Weight of one position reached through dHits of the 100 values of d, eHits of the
// 100 values of e (100 when e is not drawn) and a uniform draw over n positions.
constexpr long long Leaf(long long dHits, long long eHits, long long n) {
  return kScale / (100 * 100 * n) * dHits * eHits;
}

}  // namespace

TargetDistribution::TargetDistribution(int threshold) : _threshold(threshold) {
  if (threshold < 0 || threshold > 100) throw std::invalid_argument("threshold must be 0..100");
  const long long free = threshold;
  const long long other = 100 - threshold;
  for (int rule = 0; rule < kRuleCount; ++rule) {
    auto& w = _reel[rule];
    // d < L: uniform over the whole strip.
    for (int p = 0; p < kPositions; ++p) w[p] += Leaf(free, 100, 30);
    if (rule == kAfterSymbols) {
      // e < 10: one of the 15 odd positions (a blank); else uniform over 1..29.
      for (int p = 1; p < kPositions; p += 2) w[p] += Leaf(other, 10, 15);
      for (int p = 1; p < kPositions; ++p) w[p] += Leaf(other, 90, 29);
    } else {
      for (int p = 1; p < kPositions; ++p) w[p] += Leaf(other, 100, 29);
    }
  }
  // Reduce by the common factor so that the cube of the denominator fits 64 bits.
  long long g = kScale;
  for (const auto& w : _reel)
    for (long long x : w) g = std::gcd(g, x);
  _reelDenominator = kScale / g;
  for (auto& w : _reel)
    for (long long& x : w) x /= g;
  if (_reelDenominator > 2'000'000) throw std::logic_error("target weights overflow");
}

long long TargetDistribution::Weight(const Targets& p) const {
  for (int r = 0; r < kReels; ++r)
    if (p[r] < 0 || p[r] >= kPositions) return 0;
  const bool blank0 = p[0] % 2 == 1;
  const bool blank01 = blank0 || p[1] % 2 == 1;
  return _reel[kFirstReel][p[0]] * _reel[blank0 ? kAfterBlank : kAfterSymbols][p[1]] *
         _reel[blank01 ? kAfterBlank : kAfterSymbols][p[2]];
}

}  // namespace vornix::math
