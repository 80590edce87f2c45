#include "tools/math/Simulation.h"

#include <array>
#include <cmath>
#include <stdexcept>

#include "game/SixMachines.h"
#include "platform/random/Random.h"
#include "tools/math/ReelStrips.h"

namespace vornix::math {
namespace {

// Running mean and spread (Welford), steady over millions of samples.
class Running {
 public:
  void Add(long double x) {
    ++_n;
    const long double delta = x - _mean;
    _mean += delta / _n;
    _m2 += delta * (x - _mean);
  }
  Estimate Result() const { return {_mean, std::sqrt(_m2 / (_n - 1) / _n)}; }

 private:
  long long _n = 0;
  long double _mean = 0, _m2 = 0;
};

}  // namespace

SpinSample PlaySpin(Random& random, int bet, bool isStreak) {
  const auto stops = DrawSpin(random, ThresholdOf(isStreak));
  std::array<Line, kMachines> lines{};
  for (int m = 0; m < kMachines; ++m) lines[m] = PaylineOf(stops[m]);
  const SpinResult result = SettleSpin(lines, bet);
  SpinSample sample;
  for (const LineResult& line : result.lines) {
    sample.machineRtp += line.win;
    sample.machineHit += line.win > 0;
  }
  sample.sixRtp = result.total;
  sample.machineRtp /= kMachines * bet;
  sample.machineHit /= kMachines;
  sample.sixRtp /= kMachines * bet;
  return sample;
}

SimulatedFigures Simulate(Random& random, int bet, bool isStreak, long long spins) {
  if (spins < 2) throw std::invalid_argument("at least 2 spins");
  Running rtp, hit, six;
  for (long long i = 0; i < spins; ++i) {
    const SpinSample s = PlaySpin(random, bet, isStreak);
    rtp.Add(s.machineRtp);
    hit.Add(s.machineHit);
    six.Add(s.sixRtp);
  }
  SimulatedFigures result;
  result.spins = spins;
  result.machineRtp = rtp.Result();
  result.machineHit = hit.Result();
  result.sixRtp = six.Result();
  result.figures = {bet, isStreak, result.machineRtp.mean, result.machineHit.mean, result.sixRtp.mean};
  return result;
}

}  // namespace vornix::math
