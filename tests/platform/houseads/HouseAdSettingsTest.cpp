// The "ads" settings: missing values keep their defaults, wrong ones keep them too
// and say what was wrong.
#include <gtest/gtest.h>

#include "platform/houseads/HouseAdSettings.h"

namespace vornix {
namespace {

TEST(HouseAdSettings, ReadsFillDelayFailuresAndRegion) {
  std::vector<std::string> problems;
  auto s = ParseHouseAdSettings(nlohmann::json::parse(R"({"ads": {"fill": {"banner": 0.25, "video": 0},
      "loadDelay": 2.5, "interstitialMinSeconds": 90, "failures": ["videoShow"], "consent": {"region": "EEA"}}})"),
                                problems);
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(s.bannerFill, 0.25);
  EXPECT_EQ(s.videoFill, 0);
  // Left out of the "fill" object above: a missing key keeps its own default even when its
  // neighbours are given.
  EXPECT_EQ(s.interstitialFill, 1);
  EXPECT_EQ(s.loadDelay, 2.5f);
  EXPECT_EQ(s.interstitialMinSeconds, 90);
  EXPECT_TRUE(s.Fails("videoShow"));
  EXPECT_TRUE(s.isConsentRegion);

  // Uses the same list again, so it also shows that an empty object adds no problem.
  auto defaults = ParseHouseAdSettings(nlohmann::json::object(), problems);
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(defaults.loadDelay, 1);
  EXPECT_EQ(defaults.interstitialMinSeconds, 0);
  EXPECT_FALSE(defaults.isConsentRegion);
  EXPECT_TRUE(defaults.failures.empty());
}

TEST(HouseAdSettings, WrongValuesKeepTheirDefaultsAndAreNamed) {
  struct Case {
    const char* json;
    const char* named;
  };
  // Each entry holds one mistake: a wrong type, a number outside its range or an unknown word.
  // Ranges have an upper end too, as 1e9 shows, and the region is case-sensitive: "EEA" is
  // accepted above while "eea" is not.
  const Case cases[] = {
      {R"({"ads": {"fill": {"banner": 1.5}}})", "ads.fill.banner"},
      {R"({"ads": {"fill": {"rewarded": "all"}}})", "ads.fill.rewarded"},
      {R"({"ads": {"fill": 1}})", "ads.fill"},
      {R"({"ads": {"loadDelay": -1}})", "ads.loadDelay"},
      {R"({"ads": {"loadDelay": 1e9}})", "ads.loadDelay"},
      {R"({"ads": {"interstitialMinSeconds": -1}})", "ads.interstitialMinSeconds"},
      {R"({"ads": {"interstitialMinSeconds": "90"}})", "ads.interstitialMinSeconds"},
      {R"({"ads": {"failures": ["videoShow", "everything"]}})", "unknown operation \"everything\""},
      {R"({"ads": {"failures": "videoShow"}})", "ads.failures"},
      {R"({"ads": {"consent": {"region": "eea"}}})", "ads.consent.region"},
      {R"({"ads": []})", "ads must be an object"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> problems;
    auto s = ParseHouseAdSettings(nlohmann::json::parse(c.json), problems);
    // Exactly one report per mistake; the assertion also guards the access to problems[0] below.
    ASSERT_EQ(problems.size(), 1u) << c.json;
    EXPECT_NE(problems[0].find(c.named), std::string::npos) << problems[0];
    // Checked for every case, so a mistake in one setting must neither take effect nor disturb the
    // others.
    EXPECT_EQ(s.bannerFill, 1) << c.json;
    EXPECT_EQ(s.rewardedFill, 1) << c.json;
    EXPECT_EQ(s.loadDelay, 1) << c.json;
    EXPECT_EQ(s.interstitialMinSeconds, 0) << c.json;
    EXPECT_FALSE(s.isConsentRegion) << c.json;
  }
}

}  // namespace
}  // namespace vornix
