// The game info: its figures are the math report's, to the digit it prints, and its
// odds are the exact ones of the draw rules.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "game/odds/ExactFigures.h"
#include "game/odds/TargetDistribution.h"
#include "screens/InfoScreen.h"
#include "tests/screens/DialogFixture.h"
#include "tools/math/MathReport.h"
#include "tools/math/ReportFormat.h"

namespace vornix::test {
namespace {

// Opens the game info screen and compares its texts with figures worked out elsewhere. Returns and
// hit rates are checked against the printed math report, parsed back into strings, so both must
// agree to the last digit shown. The streak page is checked against the exact figures, and the
// odds against values worked out by hand. The last test covers opening twice, closing and opening
// again.
constexpr const char* kPopup = "CoverView/InfoScreen/Popup/";

struct PrintedRow {
  int bet;
  // Kept as printed text, since turning them into numbers would lose the digits the comparison is
  // about.
  std::string streak, machineRtp, machineHit, sixRtp;
};

// The exact rows of the math report's table, as printed.
std::vector<PrintedRow> PrintedExactRows() {
  std::istringstream table(math::ToTable(math::BuildReport(2, 1)));
  std::vector<PrintedRow> rows;
  std::string line;
  // Skips everything up to the line that reads "Exact". If there is none, the stream runs out and
  // the result is empty.
  while (std::getline(table, line) && line != "Exact") {
  }
  std::getline(table, line);  // the column names
  // A blank line ends the section.
  while (std::getline(table, line) && !line.empty()) {
    std::istringstream fields(line);
    PrintedRow row;
    // Fields are split on white space, and any columns after the fifth are ignored.
    fields >> row.bet >> row.streak >> row.machineRtp >> row.machineHit >> row.sixRtp;
    rows.push_back(row);
  }
  return rows;
}

class InfoScreenTest : public DialogFixture {
 protected:
  void Open() {
    game().ShowGameInfo();
    h.Frames(1);
  }
};

TEST_F(InfoScreenTest, ReturnsEqualTheMathReportToThePrintedDigit) {
  Open();
  const auto rows = PrintedExactRows();
  // Without this check an empty parse would skip the loop and pass with nothing compared.
  ASSERT_EQ(rows.size(), 6u);
  for (const PrintedRow& row : rows) {
    SCOPED_TRACE("bet " + std::to_string(row.bet) + ", streak " + row.streak);
    const std::string cells = kPopup + std::string("Return Bet ") + std::to_string(row.bet) + "/";
    // Rows outside a streak supply both the return and the hit rate, the others only the streak
    // return. The return is the six-machine figure, while the hit rate is that of a single
    // machine.
    if (row.streak == "no") {
      EXPECT_EQ(TextOf(cells + "Return"), row.sixRtp + " %");
      EXPECT_EQ(TextOf(cells + "Hit"), row.machineHit + " %");
    } else {
      EXPECT_EQ(TextOf(cells + "Streak Return"), row.sixRtp + " %");
    }
  }
}

TEST_F(InfoScreenTest, StreakPageShowsTheSpinsHitRateAndTheLongRunShare) {
  // Six machines that each pay with probability h leave a spin unpaid with (1 - h)^6.
  Open();
  ASSERT_TRUE(h.Click(kPopup + std::string("Page")));
  // Two clicks reach the streak page, and a third, further down, comes back round to the first
  // page.
  ASSERT_TRUE(h.Click(kPopup + std::string("Page")));
  h.Frames(1);
  EXPECT_TRUE(h.Find(kPopup + std::string("Streak Bet 1"))->ActiveInHierarchy());
  EXPECT_FALSE(h.Find(kPopup + std::string("Return Bet 1"))->ActiveInHierarchy());
  const math::Figures lucky = math::ExactFigures(math::TargetDistribution(math::ThresholdOf(true)), 3, true);
  // If a machine paid with probability 0.1, a spin would pay with 1 - 0.9^6, about 0.47.
  EXPECT_EQ(TextOf(kPopup + std::string("Streak Bet 3/Hit")),
            InfoScreen::PercentText(1 - std::pow(1 - lucky.machineHit, 6), game()));
  // The expected text has a no-break space before the percent sign, so an ordinary space would not
  // match.
  EXPECT_EQ(TextOf(kPopup + std::string("Streak Bet 3/Share")), "8.7\u00a0%");
  ASSERT_TRUE(h.Click(kPopup + std::string("Page")));
  h.Frames(1);
  EXPECT_TRUE(h.Find(kPopup + std::string("Return Bet 1"))->ActiveInHierarchy());
}

TEST_F(InfoScreenTest, SuperTripleOddsFollowFromTheFreeDraws) {
  // Only a free draw reaches position 0: 30 % of 1/30 per reel outside a streak, 60 %
  // inside, so (1/100)^3 and (1/50)^3.
  Open();
  EXPECT_EQ(TextOf(kPopup + std::string("Odds 1/Line")), "Three super symbols");
  EXPECT_EQ(TextOf(kPopup + std::string("Odds 1/Pays")), "1,000");
  // 100 cubed is 1,000,000 and 50 cubed is 125,000.
  EXPECT_EQ(TextOf(kPopup + std::string("Odds 1/Odds")), "1 in 1,000,000");
  EXPECT_EQ(TextOf(kPopup + std::string("Odds 1/Streak Odds")), "1 in 125,000");
}

TEST_F(InfoScreenTest, OddsTexts) {
  // The text gives 1/p: 99.94 keeps one decimal as 99.9, while 150.4 becomes a whole 150. A
  // probability of 0 has no such quotient and gets a word instead.
  const struct {
    long double p;
    const char* text;
  } cases[] = {
      {0, "never"},
      {0.25L, "1 in 4.0"},
      {1 / 99.94L, "1 in 99.9"},
      {1 / 150.4L, "1 in 150"},
      {1e-6L, "1 in 1,000,000"},
  };
  for (const auto& c : cases) EXPECT_EQ(InfoScreen::OddsText(c.p, game()), c.text) << double(c.p);
}

TEST_F(InfoScreenTest, OpensOnceAndCloseTakesItDown) {
  Open();
  // Opening again while the screen is up must leave a single one under the cover.
  Open();
  int screens = 0;
  for (auto& child : Cover().Children()) screens += child->name == "InfoScreen";
  EXPECT_EQ(screens, 1);
  ASSERT_TRUE(h.Click(kPopup + std::string("Close")));
  // A frame runs after the click before the screen is expected to be gone.
  h.Frames(1);
  EXPECT_EQ(h.Find("CoverView/InfoScreen"), nullptr);
  Open();
  EXPECT_NE(h.Find("CoverView/InfoScreen"), nullptr);
}

}  // namespace
}  // namespace vornix::test
