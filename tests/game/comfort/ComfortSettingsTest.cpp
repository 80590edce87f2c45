// The comfort settings as the game reads them: good values are taken, and a value of
// the wrong kind or out of range keeps the shipped one and is named.
#include <gtest/gtest.h>

#include "game/ComfortSettings.h"

namespace vornix::test {
namespace {

TEST(ComfortSettingsTest, TakesGoodValuesAndKeepsTheShippedOnesForBadOnes) {
  const ComfortSettings shipped{15, true};  // not the built-in defaults, so a kept value shows
  struct Case {
    const char* name;
    const char* settings;
    int minutes;
    bool reduced;
    const char* problem;  // a part of the one message, or "" for none
  };
  const Case cases[] = {
      {"no section", R"({})", 15, true, ""},
      {"both set", R"({"comfort": {"realityCheckMinutes": 0, "reducedMotion": false}})", 0, false, ""},
      {"the longest period", R"({"comfort": {"realityCheckMinutes": 1440}})", 1440, true, ""},
      {"negative", R"({"comfort": {"realityCheckMinutes": -1}})", 15, true, "comfort.realityCheckMinutes"},
      {"longer than a day", R"({"comfort": {"realityCheckMinutes": 1441}})", 15, true,
       "from 0 (off) to 1440"},
      {"a fraction", R"({"comfort": {"realityCheckMinutes": 1.5}})", 15, true, "not 1.5"},
      {"huge", R"({"comfort": {"realityCheckMinutes": 1e300}})", 15, true, "comfort.realityCheckMinutes"},
      {"motion as text", R"({"comfort": {"reducedMotion": "yes"}})", 15, true, "comfort.reducedMotion"},
      {"section not an object", R"({"comfort": 5})", 15, true, "comfort must be an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> problems;
    const ComfortSettings read = ReadComfortSettings(nlohmann::json::parse(c.settings), shipped, problems);
    EXPECT_EQ(read.realityCheckMinutes, c.minutes);
    EXPECT_EQ(read.reducedMotion, c.reduced);
    if (*c.problem == 0) {
      EXPECT_TRUE(problems.empty());
    } else {
      ASSERT_EQ(problems.size(), 1u);
      EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
      EXPECT_NE(problems[0].find("the shipped value"), std::string::npos) << problems[0];
    }
  }
}

TEST(ComfortSettingsTest, SessionNetAndNetWinSwitchesAreTakenOrNamed) {
  ComfortSettings shipped;
  shipped.showSessionNet = true;
  struct Case {
    const char* settings;
    bool sessionNet, netWinsOnly;
    const char* problem;  // a part of the one message, or "" for none
  };
  const Case cases[] = {
      {R"({"comfort": {"showSessionNet": false, "celebrateNetWinsOnly": true}})", false, true, ""},
      {R"({"comfort": {"showSessionNet": 1}})", true, false, "comfort.showSessionNet must be true or false"},
      {R"({"comfort": {"celebrateNetWinsOnly": "on"}})", true, false, "comfort.celebrateNetWinsOnly"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    std::vector<std::string> problems;
    const ComfortSettings read = ReadComfortSettings(nlohmann::json::parse(c.settings), shipped, problems);
    EXPECT_EQ(read.showSessionNet, c.sessionNet);
    EXPECT_EQ(read.celebrateNetWinsOnly, c.netWinsOnly);
    ASSERT_EQ(problems.size(), *c.problem ? 1u : 0u);
    if (*c.problem) {
      EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
    }
  }
}

}  // namespace
}  // namespace vornix::test
