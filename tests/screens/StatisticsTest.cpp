// The player's statistics: what the spins staked and won, as the credits show it, for
// the session and for all time, and on the statistics screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/statistics/SpinStatistics.h"
#include "screens/StatisticsScreen.h"
#include "tests/screens/DialogFixture.h"

namespace vornix::test {
namespace {

// Checks the game's spin statistics against figures worked out separately from the credit balance.
// Spin plays real rounds and fills a Played, and ExpectTotals compares that with the totals the
// game kept. One test restarts on the same data folder to separate the session's totals, which
// begin again at zero, from the all-time ones, which carry on. The rest read the same figures as
// text on the statistics screen.
struct Played {
  long long spins = 0, staked = 0, won = 0, biggest = 0;
};

// Spins and adds up what the credits say each spin staked and won.
Played Spin(GameHarness& h, int spins) {
  Played played;
  for (int i = 0; i < spins; ++i) {
    const long long before = h.game()._credit;
    // Read before the spin, at six credits staked per unit of bet: a bet of 3 stakes 18.
    const long long stake = 6LL * h.game()._bet;
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and so needs a
    // void function.
    EXPECT_TRUE(h.SpinAndSettle());
    // The balance has lost the stake and gained the win, so adding the stake back leaves the win.
    // From 1,000 to 1,042 with a stake of 18 gives 42 + 18 = 60. This holds only if nothing else
    // changes the credits during the spin.
    const long long win = h.game()._credit - before + stake;
    ++played.spins;
    played.staked += stake;
    played.won += win;
    played.biggest = std::max(played.biggest, win);
  }
  return played;
}

void ExpectTotals(const SpinTotals& totals, const Played& played) {
  EXPECT_EQ(totals.spins, played.spins);
  EXPECT_EQ(totals.staked, played.staked);
  EXPECT_EQ(totals.won, played.won);
  EXPECT_EQ(totals.biggestWin, played.biggest);
}

TEST(StatisticsTest, SessionAndAllTimeAddUpTheCreditChanges) {
  const auto dataDir = TempDataDir();
  Played first;
  {
    // This game ends with the block, so the next one reads the all-time totals from the folder.
    GameHarness h(NotchedPhone(dataDir.string()));
    h.Frames(1);
    first = Spin(h, 12);
    ExpectTotals(h.session().statistics().Session(), first);
    ExpectTotals(h.session().statistics().AllTime(), first);
    EXPECT_GT(h.session().statistics().Session().ExactReturn(), 0.85);
  }
  GameHarness h(NotchedPhone(dataDir.string()));
  h.Frames(1);
  ExpectTotals(h.session().statistics().Session(), {});
  ExpectTotals(h.session().statistics().AllTime(), first);
  const Played second = Spin(h, 3);
  ExpectTotals(h.session().statistics().Session(), second);
  // Counts and credits add up over the two runs, but the biggest win is the larger of the two, not
  // their sum.
  ExpectTotals(h.session().statistics().AllTime(),
               {first.spins + second.spins, first.staked + second.staked, first.won + second.won,
                std::max(first.biggest, second.biggest)});
  std::filesystem::remove_all(dataDir);
}

class StatisticsScreenTest : public DialogFixture {};

TEST_F(StatisticsScreenTest, ShowsTheFiguresOfTheSessionAndOfAllTime) {
  const Played played = Spin(h, 4);
  game().ShowStatistics();
  // The second call must not build another screen, which the count below checks.
  game().ShowStatistics();
  h.Frames(1);
  int screens = 0;
  for (auto& child : Cover().Children()) screens += child->name == "StatisticsScreen";
  EXPECT_EQ(screens, 1);
  const std::string popup = "CoverView/StatisticsScreen/Popup/";
  EXPECT_EQ(TextOf(popup + "Spins/Session"), "4");
  EXPECT_EQ(TextOf(popup + "Spins/All Time"), "4");
  EXPECT_EQ(TextOf(popup + "Credits staked/Session"), std::to_string(played.staked));
  // Return is credits won over credits staked: 45 won on 72 staked would read "62.50 %".
  const double observed = double(played.won) / double(played.staked);
  char expected[32];
  std::snprintf(expected, sizeof expected, "%.2f %%", 100 * observed);
  EXPECT_EQ(TextOf(popup + "Return/Session"), expected);
  // Each figure's name stands inside the frame, clear of its border.
  const Node* frame = h.Find("CoverView/StatisticsScreen/Popup");
  ASSERT_TRUE(frame && frame->GetImage() && frame->GetImage()->sprite);
  // The sprite's border is in its own units, so it is scaled to world units first. A frame
  // starting at 100 with a border of 40 at scale 0.5 has its inside edge at 120.
  const float inner =
      frame->WorldRect().xMin + frame->GetImage()->sprite->border.left * frame->WorldScale().x;
  for (const char* name :
       {"Spins", "Credits staked", "Credits won", "Biggest win", "Return", "Exact return"}) {
    const Node* cell = h.Find(popup + name + "/Name");
    ASSERT_NE(cell, nullptr) << name;
    EXPECT_GE(cell->WorldRect().xMin, inner) << name;
  }
  ASSERT_TRUE(h.Click(popup + "Close"));
  h.Frames(1);
  EXPECT_EQ(h.Find("CoverView/StatisticsScreen"), nullptr);
}

TEST_F(StatisticsScreenTest, PercentagesHaveTwoDecimalsInTheCulturesFormat) {
  struct Case {
    double fraction;
    const char* text;
  };
  // Rounding comes after the scaling to percent, so 0.099999 becomes 9.9999 and shows as 10.00.
  // Thousands are grouped, the sign is kept, and a huge value such as 1e300 stops at a ceiling
  // instead of printing hundreds of digits.
  for (const Case& c :
       {Case{0.906534, "90.65 %"}, Case{14.333333, "1,433.33 %"}, Case{0.0, "0.00 %"},
        Case{0.099999, "10.00 %"}, Case{-0.5, "-50.00 %"}, Case{1e300, "10,000,000,000,000.00 %"}})
    EXPECT_EQ(StatisticsScreen::PercentText(c.fraction, game()), c.text) << c.fraction;
}

// With nothing staked there is no ratio to show, so the returns are dashes, while a plain count
// still reads 0.
TEST_F(StatisticsScreenTest, BeforeTheFirstSpinTheReturnsAreDashes) {
  game().ShowStatistics();
  h.Frames(1);
  EXPECT_EQ(TextOf("CoverView/StatisticsScreen/Popup/Spins/Session"), "0");
  EXPECT_EQ(TextOf("CoverView/StatisticsScreen/Popup/Return/All Time"), "-");
  EXPECT_EQ(TextOf("CoverView/StatisticsScreen/Popup/Exact return/Session"), "-");
}

}  // namespace
}  // namespace vornix::test
