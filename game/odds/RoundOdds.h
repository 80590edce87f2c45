#pragma once
// The exact distribution of what one spin of the six machines pays, identical lines
// multiplied: the spread, the volatility and the odds of a large win, beside the
// return that ExactFigures gives.
#include <utility>
#include <vector>

namespace vornix::math {

class TargetDistribution;

class RoundOdds {
 public:
  // Every machine draws its targets from `targets`; bet 1..3.
  RoundOdds(const TargetDistribution& targets, int bet);

  // (paid win, probability) for every win the spin can pay, 0 included, ascending.
  const std::vector<std::pair<long long, long double>>& Wins() const { return _wins; }

  long double Mean() const { return Moment(1); }
  long double Variance() const;
  // E[(W - mean)^4], for the spread of a sample variance.
  long double FourthCentralMoment() const;
  long double AtLeast(long double win) const;                   // P(W >= win)
  long double Hit() const { return 1 - _wins.front().second; }  // P(W > 0)

 private:
  long double Moment(int power, long double about = 0) const;

  std::vector<std::pair<long long, long double>> _wins;
};

}  // namespace vornix::math
