// The win tiers as the game reads them from the settings, and the tier of a round.
#include <gtest/gtest.h>

#include "game/CelebrationSettings.h"

namespace vornix::test {
namespace {

TEST(CelebrationSettingsTest, TakesGoodValuesAndKeepsTheShippedOnesForBadOnes) {
  const CelebrationSettings shipped{10, 40, 120};  // not the built-in defaults, so a kept value shows
  struct Case {
    const char* name;
    const char* settings;
    double big, huge, mega;
    const char* problem;  // a part of the one message, or "" for none
  };
  // The rows hold both ways a value is refused. One outside 1 to 100000 or of the wrong type keeps
  // the shipped one. Tiers that don't strictly increase bring back the whole shipped set: bigWin
  // 50 is in range, but with hugeWin also 50 it reads as 10 again.
  const Case cases[] = {
      {"no section", R"({})", 10, 40, 120, ""},
      {"all set", R"({"celebration": {"bigWin": 15, "hugeWin": 50, "megaWin": 150}})", 15, 50, 150, ""},
      {"one set", R"({"celebration": {"hugeWin": 60.5}})", 10, 60.5, 120, ""},
      {"below one", R"({"celebration": {"bigWin": 0.5}})", 10, 40, 120, "celebration.bigWin"},
      {"too large", R"({"celebration": {"megaWin": 1e9}})", 10, 40, 120, "from 1 to 100000"},
      {"as text", R"({"celebration": {"hugeWin": "50"}})", 10, 40, 120, "not \"50\""},
      {"not increasing", R"({"celebration": {"bigWin": 50, "hugeWin": 50}})", 10, 40, 120, "must increase"},
      {"section not an object", R"({"celebration": []})", 10, 40, 120, "celebration must be an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> problems;
    const CelebrationSettings read =
        ReadCelebrationSettings(nlohmann::json::parse(c.settings), shipped, problems);
    EXPECT_EQ(read.bigWin, c.big);
    EXPECT_EQ(read.hugeWin, c.huge);
    EXPECT_EQ(read.megaWin, c.mega);
    if (*c.problem == 0) {
      EXPECT_TRUE(problems.empty());
    } else {
      // Stops the test before problems[0] is read from an empty list, and also catches a fault
      // reported twice.
      ASSERT_EQ(problems.size(), 1u);
      EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
      EXPECT_NE(problems[0].find("the shipped value"), std::string::npos) << problems[0];
    }
  }
}

TEST(CelebrationSettingsTest, ATierStartsAtItsMultipleOfTheStake) {
  const CelebrationSettings tiers;  // 15, 50, 150
  struct Case {
    long long win, stake;
    WinTier tier;
  };
  // At a stake of 18 the tiers start at 15 * 18 = 270, 50 * 18 = 900 and 150 * 18 = 2700, and a
  // win exactly on the limit belongs to the higher tier. A stake of 0 has no multiple and gives
  // None.
  const Case cases[] = {
      {269, 18, WinTier::None},  {270, 18, WinTier::Big}, {899, 18, WinTier::Big}, {900, 18, WinTier::Huge},
      {2700, 18, WinTier::Mega}, {0, 18, WinTier::None},  {100, 0, WinTier::None},
  };
  for (const Case& c : cases)
    EXPECT_EQ(tiers.TierOf(c.win, c.stake), c.tier) << c.win << " at a stake of " << c.stake;
  EXPECT_STREQ(TierTitle(WinTier::Huge), "HUGE WIN");
}

}  // namespace
}  // namespace vornix::test
