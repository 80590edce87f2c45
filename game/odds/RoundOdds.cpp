#include "game/odds/RoundOdds.h"

#include <cmath>

#include "game/SixMachines.h"
#include "game/odds/ExactFigures.h"
#include "game/odds/TargetDistribution.h"

namespace vornix::math {
namespace {

// Machines on the same winning line multiply its win by their number, so k machines on
// a line that pays w add k × k × w. The six machines draw independently, so the counts
// of machines per line are multinomial: P = 6! × Π p_line^k / k! × p_none^rest / rest!.
// The table below holds, for m machines placed on the lines seen so far and a paid sum
// s, the sum of Π p^k / k! over every way to get there.
class Placement {
 public:
  explicit Placement(long long maxWin) : _weight(kMachines + 1, std::vector<long double>(maxWin + 1)) {
    _weight[0][0] = 1;
    _reached.assign(kMachines + 1, {});
    _reached[0].push_back(0);
  }

  // Places k = 1.. machines on one more line of probability p paying `win`.
  void AddLine(long double p, long long win) {
    for (int m = kMachines - 1; m >= 0; --m) {
      const std::vector<long long>& sums = _reached[m];  // this line adds to larger m only
      long double factor = 1;
      for (int k = 1; m + k <= kMachines; ++k) {
        factor *= p / k;
        for (long long s : sums) Add(m + k, s + (long long)k * k * win, _weight[m][s] * factor);
      }
    }
  }

  // The distribution once the remaining machines show lines that pay nothing.
  std::vector<std::pair<long long, long double>> Finish(long double pNone) const {
    std::vector<long double> bySum(_weight[0].size());
    long double sixFactorial = 1;
    for (int k = 2; k <= kMachines; ++k) sixFactorial *= k;
    for (int m = 0; m <= kMachines; ++m) {
      const int rest = kMachines - m;
      long double none = 1;
      for (int k = 1; k <= rest; ++k) none *= pNone / k;
      for (long long s : _reached[m]) bySum[s] += sixFactorial * _weight[m][s] * none;
    }
    std::vector<std::pair<long long, long double>> wins;
    for (long long s = 0; s < (long long)bySum.size(); ++s)
      if (bySum[s] > 0 || s == 0) wins.emplace_back(s, bySum[s]);
    return wins;
  }

 private:
  void Add(int m, long long s, long double w) {
    if (w == 0) return;
    if (_weight[m][s] == 0) _reached[m].push_back(s);
    _weight[m][s] += w;
  }

  std::vector<std::vector<long double>> _weight;
  std::vector<std::vector<long long>> _reached;  // the sums with a weight, per m
};

}  // namespace

RoundOdds::RoundOdds(const TargetDistribution& targets, int bet) {
  const LineWeightTable lineWeight = LineWeights(targets);
  const long double total = (long double)targets.Denominator();
  long long maxLineWin = 0;
  for (int code = 0; code < kLineCodes; ++code)
    if (lineWeight[code] > 0)
      maxLineWin = std::max<long long>(maxLineWin, EvaluateLine(LineOf(code), bet).win);
  Placement placement((long long)kMachines * kMachines * maxLineWin);
  long long noneWeight = 0;
  for (int code = 0; code < kLineCodes; ++code) {
    if (lineWeight[code] == 0) continue;
    const int win = EvaluateLine(LineOf(code), bet).win;
    if (win > 0)
      placement.AddLine(lineWeight[code] / total, win);
    else
      noneWeight += lineWeight[code];
  }
  _wins = placement.Finish(noneWeight / total);
}

long double RoundOdds::Moment(int power, long double about) const {
  long double sum = 0;
  for (const auto& [win, p] : _wins) sum += p * std::pow((long double)win - about, (long double)power);
  return sum;
}

long double RoundOdds::Variance() const {
  return Moment(2, Mean());
}

long double RoundOdds::FourthCentralMoment() const {
  return Moment(4, Mean());
}

long double RoundOdds::AtLeast(long double win) const {
  long double sum = 0;
  for (const auto& [w, p] : _wins)
    if (w >= win) sum += p;
  return sum;
}

}  // namespace vornix::math
