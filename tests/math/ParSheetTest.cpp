// The PAR sheet: exact tables that add up, a spread a simulation agrees with, and the
// published copies in docs/ and the README kept in step with the rules.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>

#include "game/odds/RoundOdds.h"
#include "game/odds/TargetDistribution.h"
#include "tools/math/MathReport.h"
#include "tools/math/ParSheet.h"

namespace vornix::math {
namespace {

const std::vector<ParTable>& Sheet() {
  static const std::vector<ParTable> sheet = BuildParSheet();
  return sheet;
}

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ParSheetTest, TheSpinsDistributionAgreesWithTheFiguresDerivedApart) {
  // The mean follows from each machine's line alone (linearity), the hit rate from the
  // machines' independence: neither goes through the distribution of whole spins.
  for (const ParTable& t : Sheet()) {
    const Figures& f = t.figures;
    SCOPED_TRACE(testing::Message() << "bet " << f.bet << " streak " << f.isStreak);
    const RoundOdds round(TargetDistribution(ThresholdOf(f.isStreak)), f.bet);
    long double sum = 0;
    for (const auto& [win, p] : round.Wins()) sum += p;
    EXPECT_NEAR(double(sum), 1.0, 1e-12);
    EXPECT_NEAR(double(round.Mean() / (6 * f.bet)), double(f.sixRtp), 1e-12);
    EXPECT_NEAR(double(t.spinHit), double(1 - std::pow(1 - f.machineHit, 6)), 1e-12);
  }
}

TEST(ParSheetTest, EachTableSumsToOneAndTheLinesPayTheMachineReturn) {
  for (const ParTable& t : Sheet()) {
    SCOPED_TRACE(testing::Message() << "bet " << t.figures.bet << " streak " << t.figures.isStreak);
    ASSERT_EQ(t.lines.size(), 22u);  // the paytable's 21 lines and "no win"
    long double lines = 0, returned = 0, tiers = 0;
    for (const ParLine& l : t.lines) {
      EXPECT_GT(l.probability, 0) << l.name;
      lines += l.probability;
      returned += l.probability * l.pay;
    }
    for (const ParTier& tier : t.tiers) tiers += tier.probability;
    EXPECT_NEAR(double(lines), 1.0, 1e-12);
    EXPECT_NEAR(double(tiers), 1.0, 1e-12);
    EXPECT_NEAR(double(returned / t.figures.bet), double(t.figures.machineRtp), 1e-12);
    EXPECT_NEAR(double(t.VolatilityIndex()), double(1.645 * std::sqrt(t.variance)), 1e-12);
  }
}

TEST(ParSheetTest, TierLimitsMoveTheirOdds) {
  const std::vector<ParTable> lower = BuildParSheet({10, 50, 150});
  EXPECT_GT(lower[0].tiers[1].probability, Sheet()[0].tiers[1].probability);
  EXPECT_EQ(lower[0].tiers[3].probability, Sheet()[0].tiers[3].probability);
  for (TierMultiples bad :
       {TierMultiples{15, 15, 150}, TierMultiples{0, 50, 150}, TierMultiples{50, 15, 150}})
    EXPECT_THROW(BuildParSheet(bad), std::invalid_argument);
}

TEST(ParSheetTest, SimulatedSpreadLiesInTheExactOnesRangeAndAWrongOneDoesNot) {
  constexpr long long kSpins = 100'000;
  const std::vector<ParTable>& sheet = Sheet();
  for (std::size_t row = 0; row < sheet.size(); ++row) {
    const Figures& f = sheet[row].figures;
    SCOPED_TRACE(testing::Message() << "bet " << f.bet << " streak " << f.isStreak);
    const SimulatedFigures s = Simulate(3, int(row), f.bet, f.isStreak, kSpins, 2);
    const long double simulatedSd = s.sixRtp.standardError * std::sqrt((long double)kSpins);
    EXPECT_TRUE(CheckSpread(sheet[row], simulatedSd, kSpins, kConfidenceZ).Holds()) << double(simulatedSd);
    // The same spins against the other streak state's spread: two thirds of it.
    const ParTable& other = sheet[(row + 3) % sheet.size()];
    EXPECT_FALSE(CheckSpread(other, simulatedSd, kSpins, kConfidenceZ).Holds());
  }
}

// "bet,streak,table" -> sum of the probabilities of its rows.
std::map<std::string, long double> CsvSums(const std::string& csv) {
  std::map<std::string, long double> sums;
  std::istringstream lines(csv);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "bet,streak,table,item,pay,probability,value");
  while (std::getline(lines, line)) {
    std::vector<std::string> cells;
    std::istringstream row(line);
    for (std::string cell; std::getline(row, cell, ',');) cells.push_back(cell);
    if (line.back() == ',') cells.emplace_back();
    EXPECT_EQ(cells.size(), 7u) << line;
    if (cells.size() == 7 && cells[2] != "figure")
      sums[cells[0] + "," + cells[1] + "," + cells[2]] += std::stold(cells[5]);
  }
  return sums;
}

TEST(ParSheetTest, CsvTablesSumToOne) {
  const auto sums = CsvSums(ParCsv(Sheet()));
  EXPECT_EQ(sums.size(), 12u);  // six bet and streak states, lines and tiers each
  for (const auto& [table, sum] : sums) EXPECT_NEAR(double(sum), 1.0, 1e-12) << table;
}

TEST(ParSheetTest, PublishedSheetAndReadmeFiguresAreTheRulesOwn) {
  // Rules changed without remaking docs/ would publish a sheet of another game.
  const std::string docs = std::string(VORNIX_SOURCE_DIR) + "/docs/";
  EXPECT_EQ(Read(docs + "par-sheet.txt"), ParText(Sheet())) << "remake with vornix-math --par";
  EXPECT_EQ(Read(docs + "par-sheet.csv"), ParCsv(Sheet())) << "remake with vornix-math --par --csv";
  const std::string readme = Read(std::string(VORNIX_SOURCE_DIR) + "/README.md");
  for (const ParTable& t : Sheet()) {
    const Figures& f = t.figures;
    char row[160];
    std::snprintf(row, sizeof row, "| %d | %-3s | %8.4Lf | %.4Lf | %8.4Lf | %.4Lf |", f.bet,
                  f.isStreak ? "yes" : "no", 100 * f.machineRtp, 100 * f.machineHit, 100 * f.sixRtp,
                  100 * t.spinHit);
    EXPECT_NE(readme.find(row), std::string::npos) << "README lacks the row " << row;
  }
}

}  // namespace
}  // namespace vornix::math
