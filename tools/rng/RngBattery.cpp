/*
 * Judges drawn reel stops by comparing three statistics per reel with critical values computed
 * here. TestStops runs the tests on one threshold's stops and appends to a BatteryResult, which
 * passes only if each statistic does. The critical values come from bisecting the upper tail of
 * the normal or chi-square distribution at a level shared out over the whole battery. The expected
 * counts come from the exact draw rules, not from a simulation.
 */
#include "tools/rng/RngBattery.h"

#include <cmath>
#include <cstdio>

#include "game/odds/TargetDistribution.h"

namespace vornix::rng {
namespace {

// This must match the number of statistics TestStops appends, since the level below is divided by
// it. With two thresholds there are 18, so each is tested at 0.01 / 18, about 0.00056.
constexpr int kStatisticsPerThreshold = 3 * 3;  // three tests on each of three reels
constexpr int kStatistics = kStatisticsPerThreshold * int(kThresholds.size());
// Bonferroni: the battery's 1 % shared by its statistics.
constexpr long double kLevel = (1 - kBatteryConfidence) / kStatistics;

// One-sided: z = 0 gives 0.5 and z = 1.96 about 0.025.
long double NormalUpperTail(long double z) {
  return 0.5L * std::erfc(z / std::sqrt(2.0L));
}

// Q(a, x), the regularised upper incomplete gamma function: the series below a + 1,
// the continued fraction (Lentz) above it.
long double UpperGamma(long double a, long double x) {
  // At 0 the whole distribution lies above x; returning here also keeps the logarithm below
  // defined.
  if (x <= 0) return 1;
  // The common factor is built as a logarithm because the power and the gamma function could
  // overflow on their own for large arguments.
  const long double logFront = a * std::log(x) - x - std::lgamma(a);
  // The series converges fast for small x and yields the lower part, hence the subtraction from 1.
  // The fraction further down yields the upper part directly, so a very small tail is not lost in
  // a difference.
  if (x < a + 1) {
    long double term = 1 / a, sum = term;
    for (int n = 1; n < 1000 && std::fabs(term) > std::fabs(sum) * 1e-18L; ++n) sum += term *= x / (a + n);
    return 1 - sum * std::exp(logFront);
  }
  // Stands in for a denominator that comes out as almost 0, so the recurrence can go on dividing.
  const long double tiny = 1e-300L;
  long double b = x + 1 - a, c = 1 / tiny, d = 1 / b, h = d;
  for (int i = 1; i < 1000; ++i) {
    const long double an = -i * (i - a);
    b += 2;
    d = an * d + b;
    if (std::fabs(d) < tiny) d = tiny;
    c = b + an / c;
    if (std::fabs(c) < tiny) c = tiny;
    d = 1 / d;
    const long double delta = d * c;
    h *= delta;
    if (std::fabs(delta - 1) < 1e-18L) break;
  }
  return std::exp(logFront) * h;
}

// A chi-square with k degrees is a gamma distribution of shape k / 2 and scale 2, so both
// arguments are halved: x = 2 with 2 degrees gives exp(-1), about 0.368.
long double ChiSquareUpperTail(long double x, int degrees) {
  return UpperGamma(degrees / 2.0L, x / 2);
}

// The value whose upper tail is `level`, for a tail falling from 1 to 0.
template <class Tail>
long double Critical(Tail tail, long double level, long double high) {
  // Bisection: a tail still above the level means the value lies further right. The tail at `high`
  // must already be below the level, or the result just runs up against `high`.
  long double low = 0;
  for (int i = 0; i < 200; ++i) {
    const long double mid = (low + high) / 2;
    (tail(mid) > level ? low : high) = mid;
  }
  return (low + high) / 2;
}

long double CriticalZ() {
  return NormalCritical(kLevel);
}

// Each position's probability on reel r, from the exact draw rules.
std::array<long double, kStripLength> Marginal(int threshold, int reel) {
  // The draw rules give a probability for three stops together, so one reel's share is the sum
  // over all triples that have the position on that reel.
  const math::TargetDistribution targets(threshold);
  std::array<long double, kStripLength> p{};
  for (int a = 0; a < kStripLength; ++a)
    for (int b = 0; b < kStripLength; ++b)
      for (int c = 0; c < kStripLength; ++c) {
        const math::Targets t{a, b, c};
        p[t[reel]] += targets.Probability(t);
      }
  return p;
}

Statistic ChiSquare(const std::vector<int>& stops, int threshold, int reel, const std::string& head) {
  std::array<long long, kStripLength> counts{};
  // Stops index the array directly and must lie in 0 to kStripLength - 1.
  for (int s : stops) ++counts[s];
  const auto p = Marginal(threshold, reel);
  long double chi = 0;
  for (int k = 0; k < kStripLength; ++k) {
    // The expected count is also the divisor, so the test relies on each position having a
    // probability above 0.
    const long double expected = p[k] * stops.size();
    chi += (counts[k] - expected) * (counts[k] - expected) / expected;
  }
  // The counts add up to the number of draws, which fixes the last one once the others are known.
  const int degrees = kStripLength - 1;
  char name[96];
  std::snprintf(name, sizeof name, "%s chi-square of the stops (%d degrees of freedom)", head.c_str(),
                degrees);
  return {name, chi, ChiSquareCritical(kLevel, degrees)};
}

// Wald-Wolfowitz: runs of blanks (odd stops) and symbols against their count.
Statistic Runs(const std::vector<int>& stops, const std::string& head) {
  // The first stop opens a run, and each change between odd and even opens another. Stops 1 3 4 6
  // 7 have 3 blanks, 2 symbols and 3 runs; the expected number is 2 * 3 * 2 / 5 + 1 = 3.4 with
  // variance 0.84, so |z| is about 0.44.
  long double blanks = 0, runs = 1;
  for (std::size_t i = 0; i < stops.size(); ++i) {
    blanks += stops[i] % 2;
    if (i > 0 && stops[i] % 2 != stops[i - 1] % 2) ++runs;
  }
  const long double n = stops.size(), symbols = n - blanks;
  const long double mean = 2 * blanks * symbols / n + 1;
  const long double variance = 2 * blanks * symbols * (2 * blanks * symbols - n) / (n * n * (n - 1));
  return {head + " runs of blanks and symbols, |z|", std::fabs(runs - mean) / std::sqrt(variance),
          CriticalZ()};
}

// Lag-1 correlation of consecutive stops; sqrt(n) r is standard normal for independent ones.
Statistic SerialCorrelation(const std::vector<int>& stops, const std::string& head) {
  const std::size_t n = stops.size();
  long double mean = 0;
  for (int s : stops) mean += s;
  mean /= n;
  long double lagged = 0, spread = 0;
  for (std::size_t i = 0; i < n; ++i) {
    spread += (stops[i] - mean) * (stops[i] - mean);
    // The last stop has no successor, so there is one product fewer than there are squares.
    if (i + 1 < n) lagged += (stops[i] - mean) * (stops[i + 1] - mean);
  }
  const long double r = lagged / spread;
  return {head + " serial correlation, |z| = sqrt(n) |r|", std::sqrt((long double)n) * std::fabs(r),
          CriticalZ()};
}

}  // namespace

long double ChiSquareCritical(long double level, int degrees) {
  // The upper end grows with the degrees to stay far out in the tail; 29 degrees search up to
  // 3,000.
  return Critical([&](long double x) { return ChiSquareUpperTail(x, degrees); }, level,
                  100.0L * degrees + 100);
}

long double NormalCritical(long double level) {
  // Doubled because the statistics are absolute values and deviate both ways. It also makes the
  // tail start at 1 for z = 0, as Critical expects; a level of 0.05 gives about 1.96.
  return Critical([](long double z) { return 2 * NormalUpperTail(z); }, level, 40);
}

void TestStops(const ReelStops& stops, int threshold, BatteryResult& result) {
  for (int reel = 0; reel < 3; ++reel) {
    char head[48];
    std::snprintf(head, sizeof head, "threshold %d, reel %d:", threshold, reel);
    result.statistics.push_back(ChiSquare(stops[reel], threshold, reel, head));
    result.statistics.push_back(Runs(stops[reel], head));
    result.statistics.push_back(SerialCorrelation(stops[reel], head));
  }
}

bool BatteryResult::Passes() const {
  for (const Statistic& s : statistics)
    if (!s.Passes()) return false;
  // A result without statistics has tested nothing and counts as failed.
  return !statistics.empty();
}

std::string BatteryResult::Text() const {
  std::string out;
  char line[256];
  for (const Statistic& s : statistics) {
    std::snprintf(line, sizeof line, "%-78s %12.4Lf  critical %9.4Lf  %s\n", s.name.c_str(), s.value,
                  s.critical, s.Passes() ? "pass" : "FAIL");
    out += line;
  }
  std::snprintf(line, sizeof line, "%s: %zu statistics, each at %.5Lf %% (the battery at %.0Lf %%)\n",
                Passes() ? "passed" : "failed", statistics.size(), 100 * (1 - kLevel),
                100 * kBatteryConfidence);
  return out + line;
}

}  // namespace vornix::rng
