// The report as a whole: the simulation confirms the exact figures, the verdict
// names what disagrees, and the program's JSON holds every row.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "game/odds/ExactFigures.h"
#include "game/odds/TargetDistribution.h"
#include "platform/random/SeededRandom.h"
#include "tools/math/MathReport.h"

namespace vornix::math {
namespace {

// Checks the math report at three levels. Simulated figures are held against the exact ones, with
// tolerances in standard errors, so the fixed seeds matter: another seed can fail by chance.
// Disagreements is also fed a report built by hand, where the right verdict is known beforehand.
// Last, the built command line tool runs as a child process, and its exit status and JSON are read
// back.
TEST(MathReportTest, SimulationAgreesWithTheExactFigures) {
  const MathReport report = BuildReport(40'000, 7);
  ASSERT_EQ(report.exact.size(), 6u);
  // ADD_FAILURE does not stop the test, so one run lists every figure that is off.
  for (const auto& d : Disagreements(report, kAgreementZ))
    ADD_FAILURE() << "bet " << d.bet << " streak " << d.isStreak << " " << d.figure << ": exact "
                  << double(d.exact) << ", simulated " << double(d.simulated.mean) << " ± "
                  << double(d.simulated.standardError);
}

// The bonus of identical groups is small next to the spread of the wins, so it is
// compared on its own: per spin, paid win minus line wins.
TEST(MathReportTest, GroupingBonusAgreesWithTheExactFigures) {
  constexpr int kSpins = 100'000;
  SeededRandom random(99);
  for (bool isStreak : {false, true}) {
    SCOPED_TRACE(isStreak);
    long double sum = 0, sumSquares = 0;
    for (int i = 0; i < kSpins; ++i) {
      const SpinSample s = PlaySpin(random, 1, isStreak);
      // Both returns come from the same spin, so the spread of the line wins cancels and only the
      // grouping bonus is left. At bet 1, line wins of 24 paid as 48 add 48/6 - 24/6 = 4.
      sum += s.sixRtp - s.machineRtp;
      sumSquares += (s.sixRtp - s.machineRtp) * (s.sixRtp - s.machineRtp);
    }
    const long double mean = sum / kSpins;
    // Mean of the squares minus square of the mean is the variance; dividing by kSpins - 1 instead
    // of kSpins corrects for the mean being estimated from the same spins.
    const long double standardError = std::sqrt((sumSquares / kSpins - mean * mean) / (kSpins - 1));
    const Figures exact = ExactFigures(TargetDistribution(ThresholdOf(isStreak)), 1, isStreak);
    const long double bonus = exact.sixRtp - exact.machineRtp;
    // With the check below, this also puts the simulated mean more than 4 standard errors above
    // zero.
    EXPECT_NEAR(double(mean), double(bonus), double(4 * standardError));
    // Enough spins to tell the bonus from none at all.
    EXPECT_GT(double(bonus), double(8 * standardError));
  }
}

TEST(MathReportTest, DisagreementsNameTheFiguresOutsideTheirInterval) {
  MathReport report;
  report.exact.push_back({2, true, 0.90L, 0.20L, 0.95L});
  SimulatedFigures sim;
  sim.figures = {2, true, 0.90L, 0.20L, 0.95L};
  // Mean, then standard error. At z = 3 the interval reaches 3 × 0.01 = 0.03 to each side, so the
  // cases step 0.0299 off to stay inside and 0.031 to fall outside.
  sim.machineRtp = {0.90L, 0.01L};
  sim.machineHit = {0.20L, 0.01L};
  sim.sixRtp = {0.95L, 0.01L};
  const struct {
    const char* name;
    long double machineRtp, machineHit, sixRtp;  // simulated means
    std::vector<std::string> expected;
  } cases[] = {
      {"all within", 0.90L, 0.20L, 0.95L, {}},
      {"just within", 0.90L + 0.0299L, 0.20L - 0.0299L, 0.95L, {}},
      {"rtp above", 0.90L + 0.031L, 0.20L, 0.95L, {"machineRtp"}},
      {"hit and six below", 0.90L, 0.20L - 0.031L, 0.95L - 0.05L, {"machineHit", "sixRtp"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sim.machineRtp.mean = c.machineRtp;
    sim.machineHit.mean = c.machineHit;
    sim.sixRtp.mean = c.sixRtp;
    // Replaces the row of the case before, so there is one simulated row for the one exact row.
    report.simulated = {sim};
    std::vector<std::string> names;
    for (const auto& d : Disagreements(report, 3.0)) {
      EXPECT_EQ(d.bet, 2);
      EXPECT_TRUE(d.isStreak);
      names.push_back(d.figure);
    }
    // Compares order too: the names must come as machineRtp, machineHit, sixRtp.
    EXPECT_EQ(names, c.expected);
  }
  // The exact row is still for bet 2. Rows of different bets must be refused, not compared.
  report.simulated[0].figures.bet = 3;
  EXPECT_THROW(Disagreements(report, 3.0), std::invalid_argument);
}

// The status stays -1 when the tool could not be started, and is -1 too when it did not exit by
// itself, for instance when a signal ended it.
struct ToolRun {
  int status = -1;
  std::string out;
};

ToolRun RunTool(const std::string& arguments) {
  ToolRun run;
  // Error output is dropped, so out holds only what the tool prints as its result and can be
  // parsed as JSON.
  FILE* pipe = popen((std::string(VORNIX_MATH_EXE) + " " + arguments + " 2>/dev/null").c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  size_t n = 0;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
  // Called only after the pipe has been read to its end; closing earlier could cut off a tool that
  // is still writing.
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(MathToolTest, JsonHoldsEveryBetAndStreakState) {
  // A seed whose run agrees (a run disagrees now and then by chance).
  const ToolRun run = RunTool("--json --spins 20000 --seed 12");
  EXPECT_EQ(run.status, 0);
  const nlohmann::json j = nlohmann::json::parse(run.out);
  for (const char* part : {"exact", "simulated"}) {
    SCOPED_TRACE(part);
    ASSERT_TRUE(j.at(part).is_array());
    ASSERT_EQ(j.at(part).size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
      const auto& row = j.at(part)[i];
      // Rows 0 to 2 are bets 1 to 3 without a streak, rows 3 to 5 the same bets in one.
      EXPECT_EQ(row.at("bet").get<int>(), int(i % 3) + 1);
      EXPECT_EQ(row.at("streak").get<bool>(), i >= 3);
      for (const char* figure : {"machineRtp", "machineHit", "sixRtp"}) {
        const double value = row.at(figure).get<double>();
        EXPECT_GT(value, 0) << figure;
        if (std::string(part) == "simulated") {
          // The interval is a pair, low end first, under the figure's name plus "Ci", as in
          // machineRtpCi.
          const auto& ci = row.at(std::string(figure) + "Ci");
          ASSERT_EQ(ci.size(), 2u) << figure;
          EXPECT_LT(ci[0].get<double>(), value) << figure;
          EXPECT_GT(ci[1].get<double>(), value) << figure;
        }
      }
    }
  }
}

TEST(MathReportTest, FiguresOfASeedDoNotDependOnTheThreads) {
  const MathReport one = BuildReport(3'000, 5, 1);
  // 3,000 spins do not divide evenly by 7 or 64, so these counts also show that no spin is lost or
  // played twice in the split.
  for (int threads : {2, 7, 64, 100}) {
    const MathReport many = BuildReport(3'000, 5, threads);
    ASSERT_EQ(many.simulated.size(), one.simulated.size());
    for (size_t i = 0; i < one.simulated.size(); ++i) {
      const SimulatedFigures &a = one.simulated[i], &b = many.simulated[i];
      EXPECT_EQ(a.spins, 3'000);
      // Exact equality on purpose: floating-point sums depend on the order of adding, so the
      // partial results must be combined the same way for any thread count.
      EXPECT_EQ(a.sixRtp.mean, b.sixRtp.mean) << threads << " threads, row " << i;
      EXPECT_EQ(a.sixRtp.standardError, b.sixRtp.standardError) << threads << " threads, row " << i;
      EXPECT_EQ(a.machineHit.mean, b.machineHit.mean) << threads << " threads, row " << i;
    }
  }
  // Another seed plays other spins.
  EXPECT_NE(BuildReport(3'000, 6, 4).simulated[0].sixRtp.mean, one.simulated[0].sixRtp.mean);
}

TEST(MathToolTest, RejectsTooFewSpinsAndBadThreadCounts) {
  // Covers values that are too small, not numbers, out of order or too few, and an unknown option.
  for (const char* arguments : {"--spins 1", "--spins many", "--bogus", "--threads 0", "--threads two",
                                "--par --tiers 50 15 150", "--par --tiers 15 50"}) {
    const ToolRun run = RunTool(arguments);
    EXPECT_NE(run.status, 0) << arguments;
  }
}

}  // namespace
}  // namespace vornix::math
