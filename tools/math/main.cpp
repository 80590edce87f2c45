// vornix-math: exact return to player and hit frequency of the game's rules, checked
// against seeded spins played with the same rules.
#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <iostream>
#include <vector>

#include "tools/math/MathReport.h"
#include "tools/math/ParSheet.h"
#include "tools/math/ReportFormat.h"
#include "tools/math/StreakShare.h"

namespace {

// The PAR sheet, and with --spins its spread checked against that many simulated spins.
int PrintParSheet(const vornix::math::TierMultiples& tiers, bool isCsv, long long spins, std::uint64_t seed,
                  int threads) {
  using namespace vornix::math;
  const std::vector<ParTable> sheet = BuildParSheet(tiers);
  std::cout << (isCsv ? ParCsv(sheet) : ParText(sheet));
  // Without spins there is nothing to compare, so the exact sheet alone counts as success.
  if (spins == 0) return 0;
  int status = 0;
  for (std::size_t row = 0; row < sheet.size(); ++row) {
    const Figures& f = sheet[row].figures;
    // A standard error is the standard deviation over sqrt(n), so multiplying by sqrt(spins) below
    // gives the deviation of a single spin back: an error of 0.01 over 1,000,000 spins means a
    // deviation of 10.
    const SimulatedFigures s = Simulate(seed, int(row), f.bet, f.isStreak, spins, threads);
    // A spin's six-machine figure is its paid win over the stake: its spread is the sheet's.
    const SpreadCheck check =
        CheckSpread(sheet[row], s.sixRtp.standardError * std::sqrt((long double)spins), spins, kConfidenceZ);
    // With CSV the check lines go to stderr, so that stdout holds the sheet alone and can be piped
    // into a file.
    std::fprintf(isCsv ? stderr : stdout,
                 "bet %d, streak %s: simulated standard deviation %.6Lf over %lld spins, 99 %% range of the "
                 "exact one [%.6Lf, %.6Lf]%s\n",
                 f.bet, f.isStreak ? "yes" : "no", check.simulated, spins, check.low, check.high,
                 check.Holds() ? "" : ": disagrees");
    // The loop goes on after a disagreement, so each row gets its line before the status is
    // returned.
    if (!check.Holds()) status = 1;
  }
  return status;
}

// The long-run share of spins in a streak, per bet, with its 99 % interval.
int PrintStreakShares(long long spins, std::uint64_t seed, int threads) {
  using namespace vornix::math;
  // The spins count for one session here, so a bet plays kStreams times that many in total.
  std::printf(
      "Share of spins inside a lucky streak: sessions of %lld spins from %lld credits, %lld free\n"
      "credits whenever a spin is not covered; %d sessions per bet, seed %llu, 99 %% intervals\n",
      spins, kStartCredits, kRefillCredits, kStreams, (unsigned long long)seed);
  for (int bet = 1; bet <= 3; ++bet) {
    const Estimate share = SimulateStreakShare(seed, bet, spins, threads);
    const Interval i = IntervalOf(share);
    // The share and its limits are fractions; 0.05 prints as 5.0000 %.
    std::printf("bet %d: %.4Lf %% [%.4Lf, %.4Lf]\n", bet, 100 * share.mean, 100 * i.low, 100 * i.high);
  }
  return 0;
}

}  // namespace

// The try covers the whole body, so an exception from any of the modes ends in exit status 2.
// Status 1 is kept for figures that disagree with the simulation, which lets a calling script tell
// the two apart.
int main(int argc, char** argv) try {
  using namespace vornix::math;
  CLI::App app{"Exact and simulated return to player of the six machines"};
  long long spins = 1'000'000;
  std::uint64_t seed = 1;
  bool isJson = false;
  // The option's range starts at 1, so 0 can only mean that it was left out.
  int threads = 0;
  app.add_option("--spins", spins, "simulated spins per bet and streak state")
      ->check(CLI::Range(2LL, 1'000'000'000LL));
  app.add_option("--seed", seed, "seed of the simulated spins");
  app.add_flag("--json", isJson, "print JSON instead of a table");
  app.add_option("--threads", threads,
                 "threads to simulate on (default: one per core); the figures are the same")
      ->check(CLI::Range(1, 1024));
  bool isPar = false, isCsv = false, isStreaks = false;
  app.add_flag("--streaks", isStreaks,
               "the long-run share of spins inside a lucky streak, per bet (--spins per session)");
  // The shipped multiples are the default; the option replaces them only as a full set of three.
  std::vector<int> tiers(kShippedTiers.begin(), kShippedTiers.end());
  app.add_flag("--par", isPar,
               "print the PAR sheet (exact); with --spins, check its spread against a simulation");
  app.add_flag("--csv", isCsv, "with --par: the sheet as CSV");
  app.add_option("--tiers", tiers, "with --par: the win tiers' multiples of the stake (big, huge, mega)")
      ->expected(3)
      ->check(CLI::Range(1, 1'000'000));
  CLI11_PARSE(app, argc, argv);

  // The modes are tried in this order, so --streaks wins over --par, and --json matters only when
  // neither is given.
  if (isStreaks) return PrintStreakShares(spins, seed, threads);
  if (isPar) {
    // Equal neighbours are refused as well: 10 20 20 stops here, 10 20 30 goes on.
    if (tiers[0] >= tiers[1] || tiers[1] >= tiers[2]) {
      std::cerr << "vornix-math: --tiers must increase\n";
      return 2;
    }
    // Spins has a default, so its value cannot tell whether the user asked for a simulation; the
    // option's count can. Not given, it becomes 0 and PrintParSheet stops after the exact sheet.
    return PrintParSheet({tiers[0], tiers[1], tiers[2]}, isCsv, app.count("--spins") ? spins : 0, seed,
                         threads);
  }

  const MathReport report = BuildReport(spins, seed, threads);
  if (isJson)
    std::cout << ToJson(report).dump(2) << '\n';
  else
    std::cout << ToTable(report);

  // The report is already printed in full by now, and the disagreements go to stderr, so JSON on
  // stdout stays parseable even when the status is 1.
  const auto disagreements = Disagreements(report, kAgreementZ);
  if (disagreements.empty()) return 0;
  std::cerr << DescribeDisagreements(disagreements, kAgreementZ);
  return 1;
} catch (const std::exception& e) {
  std::cerr << "vornix-math: " << e.what() << '\n';
  return 2;
}
