/*
 * Turns a finished MathReport into JSON, into a text table, and its disagreements into error
 * lines. Nothing is recomputed except the intervals, which come from IntervalOf each time. JSON
 * holds plain fractions, while ToTable multiplies by 100 to show percentages; both keep the row
 * order of the report.
 */
#include "tools/math/ReportFormat.h"

#include <cstdio>

namespace vornix::math {
namespace {

nlohmann::ordered_json FiguresJson(const Figures& f) {
  // A braced list of name and value pairs becomes a JSON object, and ordered_json keeps the keys
  // in this order. The figures are narrowed to double, the library's floating-point type.
  return {{"bet", f.bet},
          {"streak", f.isStreak},
          {"machineRtp", double(f.machineRtp)},
          {"machineHit", double(f.machineHit)},
          {"sixRtp", double(f.sixRtp)}};
}

nlohmann::ordered_json IntervalJson(const Estimate& e) {
  const Interval i = IntervalOf(e);
  return nlohmann::ordered_json::array({double(i.low), double(i.high)});
}

// A figure as a percentage with its 99 % interval.
std::string WithInterval(const Estimate& e) {
  // Uses the default z of 2.576: a mean of 0.95 with standard error 0.001 prints as 95.0000 with
  // bounds 94.7424 and 95.2576.
  const Interval i = IntervalOf(e);
  return Format("%8.4Lf [%8.4Lf, %8.4Lf]", 100 * e.mean, 100 * i.low, 100 * i.high);
}

}  // namespace

nlohmann::ordered_json ToJson(const MathReport& report) {
  nlohmann::ordered_json exact = nlohmann::ordered_json::array();
  for (const Figures& f : report.exact) exact.push_back(FiguresJson(f));
  nlohmann::ordered_json simulated = nlohmann::ordered_json::array();
  for (const SimulatedFigures& s : report.simulated) {
    // Starts from the same keys as an exact row, so scripts can compare the two lists field by
    // field, then adds the intervals.
    nlohmann::ordered_json row = FiguresJson(s.figures);
    row["machineRtpCi"] = IntervalJson(s.machineRtp);
    row["machineHitCi"] = IntervalJson(s.machineHit);
    row["sixRtpCi"] = IntervalJson(s.sixRtp);
    simulated.push_back(std::move(row));
  }
  return {{"exact", std::move(exact)}, {"simulated", std::move(simulated)}};
}

std::string ToTable(const MathReport& report) {
  std::string out = "Return to player and hit frequency, in percent\n\nExact\n";
  out += "bet  streak  machine RTP  machine hit  six-machine RTP\n";
  for (const Figures& f : report.exact)
    out += Format("%3d  %-6s  %11.4Lf  %11.4Lf  %15.4Lf\n", f.bet, StreakText(f.isStreak), 100 * f.machineRtp,
                  100 * f.machineHit, 100 * f.sixRtp);
  // The seed is cast because %llu needs exactly unsigned long long, which std::uint64_t is not on
  // every platform.
  out += Format("\nSimulated, %lld spins per row, seed %llu, with 99 %% intervals\n", report.spins,
                (unsigned long long)report.seed);
  out += Format("bet  streak  %-28s  %-28s  %-28s\n", "machine RTP", "machine hit", "six-machine RTP");
  for (const SimulatedFigures& s : report.simulated)
    out += Format("%3d  %-6s  %s  %s  %s\n", s.figures.bet, StreakText(s.figures.isStreak),
                  WithInterval(s.machineRtp).c_str(), WithInterval(s.machineHit).c_str(),
                  WithInterval(s.sixRtp).c_str());
  out += Format(
      "\nThe check passes when every exact figure lies within %.1Lf standard errors of its simulated mean.\n",
      kAgreementZ);
  return out;
}

std::string DescribeDisagreements(const std::vector<Disagreement>& disagreements, long double z) {
  std::string out;
  for (const Disagreement& d : disagreements) {
    // Pass the z that was given to Disagreements; with a larger one the printed interval could
    // contain the value reported as outside it.
    const Interval i = IntervalOf(d.simulated, z);
    // The last number is signed: an exact 0.95 against a mean of 0.94 with standard error 0.002
    // prints 5.00, and a negative one means the simulation came out higher.
    out += Format(
        "disagree: bet %d, streak %s, %s: exact %.6Lf outside [%.6Lf, %.6Lf] (%.2Lf standard errors)\n",
        d.bet, StreakText(d.isStreak), d.figure.c_str(), d.exact, i.low, i.high,
        (d.exact - d.simulated.mean) / d.simulated.standardError);
  }
  return out;
}

}  // namespace vornix::math
