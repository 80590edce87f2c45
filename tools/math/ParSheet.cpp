/*
 * Computes the exact paytable statistics of each bet and streak state and prints them as text or
 * CSV. BuildParSheet checks the win tiers and calls BuildTable for each combination; that sorts
 * every possible payline into a row of kLineKinds, then takes the spread and the tier
 * probabilities of a whole spin from RoundOdds. ParText and ParCsv only format the finished
 * tables, while CheckSpread compares a simulated standard deviation with one of them.
 */
#include "tools/math/ParSheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <utility>

#include "game/SixMachines.h"
#include "game/odds/ExactFigures.h"
#include "game/odds/RoundOdds.h"
#include "game/odds/TargetDistribution.h"
#include "tools/math/ReportFormat.h"

namespace vornix::math {
namespace {

constexpr int kSuper = 1;

// The paytable's lines in its order: a win type and how many super symbols stand in.
struct LineKind {
  int winType;
  int supers;
  const char* name;
};
// An entry's index here is also its row in ParTable::lines, so the order decides how the sheet
// reads. Each pair of win type and super count occurs once, which makes the lookup in KindOf
// unambiguous.
constexpr std::array<LineKind, 21> kLineKinds{{
    {1, 3, "3x super"},
    {2, 0, "3x seven"},
    {2, 1, "2x seven + 1x super"},
    {2, 2, "1x seven + 2x super"},
    {3, 0, "3x triple bar"},
    {3, 1, "2x triple bar + 1x super"},
    {3, 2, "1x triple bar + 2x super"},
    {4, 0, "3x double bar"},
    {4, 1, "2x double bar + 1x super"},
    {4, 2, "1x double bar + 2x super"},
    {5, 0, "3x single bar"},
    {5, 1, "2x single bar + 1x super"},
    {5, 2, "1x single bar + 2x super"},
    {6, 0, "3x cherries"},
    {6, 1, "2x cherries + 1x super"},
    {6, 2, "1x cherries + 2x super"},
    {7, 0, "3 mixed bars"},
    {7, 1, "2 different bars + 1x super"},
    {8, 0, "2x cherries + 1 other"},
    {9, 0, "1x cherries + 2 others"},
    {9, 1, "1x cherries + 1x super + 1 other"},
}};

// Finds the row by win type and by the number of supers on the line: type 2 with one super gives
// index 2, "2x seven + 1x super". A winning combination added to the rules needs an entry in
// kLineKinds, or building the sheet throws.
int KindOf(const Line& line, int winType) {
  int supers = 0;
  for (int s : line) supers += s == kSuper;
  for (int k = 0; k < (int)kLineKinds.size(); ++k)
    if (kLineKinds[k].winType == winType && kLineKinds[k].supers == supers) return k;
  throw std::logic_error("a winning line outside the paytable");
}

ParTable BuildTable(int bet, bool isStreak, const TierMultiples& tiers) {
  const TargetDistribution targets(ThresholdOf(isStreak));
  const LineWeightTable lineWeight = LineWeights(targets);
  const long double total = (long double)targets.Denominator();
  ParTable table;
  table.figures = ExactFigures(targets, bet, isStreak);
  for (const LineKind& kind : kLineKinds) table.lines.push_back({kind.name, 0, 0});
  // Must stay last: the loop below reaches the losing row through back().
  table.lines.push_back({"no win", 0, 0});
  for (int code = 0; code < kLineCodes; ++code) {
    // Lines that cannot occur are skipped before they are classified, so they need no entry in
    // kLineKinds. A kind with no possible line keeps pay 0 and probability 0.
    if (lineWeight[code] == 0) continue;
    const Line line = LineOf(code);
    const LineResult result = EvaluateLine(line, bet);
    ParLine& row = result.win > 0 ? table.lines[KindOf(line, result.winType)] : table.lines.back();
    row.pay = result.win;  // every line of a kind pays the same
    row.probability += lineWeight[code] / total;
  }

  const RoundOdds round(targets, bet);
  // RoundOdds works in credits, the sheet in stakes. At bet 2 the stake is 6 x 2 = 12 credits, so
  // the variance is divided by 12² = 144 and the fourth moment by 12⁴ = 20736.
  const long double stake = (long double)kMachines * bet;
  table.spinHit = round.Hit();
  table.variance = round.Variance() / (stake * stake);
  table.fourthMoment = round.FourthCentralMoment() / (stake * stake * stake * stake);
  long double below = 1;
  const char* names[] = {"BIG WIN", "HUGE WIN", "MEGA WIN"};
  for (int t = 0; t < 3; ++t) {
    // A tier's probability is the chance of reaching it less the chance of reaching the next one.
    // At bet 2 with tiers 15 and 50, BIG WIN is P(win >= 180) - P(win >= 600). The top tier has
    // nothing above it and subtracts 0, so the tiers and the part below them add up to 1.
    const long double reached = round.AtLeast(tiers[t] * stake);
    const long double next = t + 1 < 3 ? round.AtLeast(tiers[t + 1] * stake) : 0;
    if (t == 0) below = 1 - reached;
    table.tiers.push_back({names[t], tiers[t], reached - next});
  }
  // Goes in front once the loop has found its probability; from here on tiers[1] is the first real
  // tier, which ParText counts on.
  table.tiers.insert(table.tiers.begin(), {"below BIG WIN", 0, below});
  return table;
}

}  // namespace

long double ParTable::StandardDeviation() const {
  return std::sqrt(variance);
}

SpreadCheck CheckSpread(const ParTable& table, long double simulatedSd, long long spins, long double z) {
  // The variance of a sample variance is about (fourth moment - variance²) / n. With variance 4,
  // fourth moment 116 and 10000 spins the error is sqrt(100 / 10000) = 0.1; z = 2 then allows
  // variances of 3.8 to 4.2, or standard deviations of about 1.949 to 2.049.
  const long double error = std::sqrt((table.fourthMoment - table.variance * table.variance) / spins);
  // With few spins z * error can exceed the variance; the floor at 0 keeps the square root from
  // returning NaN.
  return {simulatedSd, std::sqrt(std::max<long double>(0, table.variance - z * error)),
          std::sqrt(table.variance + z * error)};
}

std::vector<ParTable> BuildParSheet(const TierMultiples& tiers) {
  // Equal multiples are refused too: tiers out of order would give negative probabilities in
  // BuildTable, and equal ones an empty tier.
  if (!(0 < tiers[0] && tiers[0] < tiers[1] && tiers[1] < tiers[2]))
    throw std::invalid_argument("win tiers must be positive and increasing");
  std::vector<ParTable> sheet;
  for (bool isStreak : {false, true})
    for (int bet = 1; bet <= kMaxBet; ++bet) sheet.push_back(BuildTable(bet, isStreak, tiers));
  return sheet;
}

std::string ParText(const std::vector<ParTable>& sheet) {
  std::string out;
  for (const ParTable& t : sheet) {
    const Figures& f = t.figures;
    out += Format("PAR sheet: bet %d, %s (lucky threshold %d %%), stake %d credits\n\n", f.bet,
                  f.isStreak ? "inside a lucky streak" : "outside a lucky streak", ThresholdOf(f.isStreak),
                  kMachines * f.bet);
    out += Format("%-38s %6s  %-20s  %s\n", "line (one machine)", "pays", "probability", "share of return %");
    long double sum = 0;
    for (const ParLine& l : t.lines) {
      // The last column is the line's part of the machine RTP: a pay of 30 at probability 0.01 and
      // bet 3 gives 100 x 0.01 x 30 / 3 = 10 %. Multiplied identical lines are not in it.
      out += Format("%-38s %6d  %.18Lf  %16.4Lf\n", l.name.c_str(), l.pay, l.probability,
                    100 * l.probability * l.pay / f.bet);
      // Includes the "no win" row, so the printed total should be 1 up to rounding.
      sum += l.probability;
    }
    out += Format("%-38s %6s  %.18Lf\n\n", "all lines", "", sum);
    out += Format("machine RTP                 %9.4Lf %%\n", 100 * f.machineRtp);
    out += Format("machine hit                 %9.4Lf %%\n", 100 * f.machineHit);
    out += Format("return (six machines)       %9.4Lf %%\n", 100 * f.sixRtp);
    out += Format("hit rate (six machines)     %9.4Lf %%\n", 100 * t.spinHit);
    out += Format("variance per spin           %11.6Lf  (stake squared)\n", t.variance);
    out += Format("standard deviation per spin %11.6Lf  (stakes)\n", t.StandardDeviation());
    out += Format("volatility index, 90 %%      %11.6Lf  (%.3Lf x standard deviation)\n", t.VolatilityIndex(),
                  kVolatilityZ);
    out += Format("\n%-48s %s\n", "win of the spin", "probability");
    for (std::size_t i = 0; i < t.tiers.size(); ++i) {
      const ParTier& tier = t.tiers[i];
      const std::string range =
          i == 0 ? Format("below %dx the stake", t.tiers[1].fromMultiple)
                 : Format("%s, %dx the stake and more", tier.name.c_str(), tier.fromMultiple);
      // Only tiers between the first and last rows have an upper limit to print, as in "BIG WIN,
      // 15x the stake and more, below 50x".
      const std::string upTo =
          i > 0 && i + 1 < t.tiers.size() ? Format(", below %dx", t.tiers[i + 1].fromMultiple) : "";
      out += Format("%-48s %.18Lf\n", (range + upTo).c_str(), tier.probability);
    }
    out += "\n";
  }
  out +=
      "The return counts identical lines multiplied; the variance, the standard deviation and the\n"
      "volatility index are of the spin's paid win in units of its stake (6 x bet).\n";
  return out;
}

std::string ParCsv(const std::vector<ParTable>& sheet) {
  std::string out = "bet,streak,table,item,pay,probability,value\n";
  for (const ParTable& t : sheet) {
    const Figures& f = t.figures;
    // Starts every row of this table with its bet and streak columns. Line and tier rows leave the
    // value column empty, figure rows leave pay and probability empty, so each row has seven
    // columns. Names are written unquoted and must not contain a comma.
    const std::string head = Format("%d,%s,", f.bet, StreakText(f.isStreak));
    for (const ParLine& l : t.lines)
      out += head + Format("line,%s,%d,%.18Lg,\n", l.name.c_str(), l.pay, l.probability);
    for (const ParTier& tier : t.tiers)
      out += head + Format("tier,%s,%d,%.18Lg,\n", tier.name.c_str(), tier.fromMultiple, tier.probability);
    const std::pair<const char*, long double> figures[] = {{"machineRtp", f.machineRtp},
                                                           {"machineHit", f.machineHit},
                                                           {"return", f.sixRtp},
                                                           {"hitRate", t.spinHit},
                                                           {"variance", t.variance},
                                                           {"standardDeviation", t.StandardDeviation()},
                                                           {"volatilityIndex90", t.VolatilityIndex()}};
    for (const auto& [name, value] : figures) out += head + Format("figure,%s,,,%.18Lg\n", name, value);
  }
  return out;
}

}  // namespace vornix::math
