// The game-services ids come from the settings, each in its own entry.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "services/GPGSIds.h"

namespace vornix {
namespace {

TEST(GPGSIds, ShippedSettingsHoldElevenIdsOfOneAccount) {
  std::ifstream file(VORNIX_SOURCE_DIR "/assets/settings.json");
  ASSERT_TRUE(file);
  GPGSIds::Load(nlohmann::json::parse(file));
  const auto all = GPGSIds::All();
  // Fatal on a mismatch, because entries 0 and 1 are indexed below.
  ASSERT_EQ(all.size(), 11u);
  std::set<std::string> distinct;
  for (const auto& [name, id] : all) {
    EXPECT_EQ(id.size(), 18u) << name;
    // The first 16 of the 18 characters must equal those of the first entry, so ids can differ
    // only in their last two.
    EXPECT_EQ(id.substr(0, 16), all[0].second.substr(0, 16)) << name;
    distinct.insert(id);
  }
  EXPECT_EQ(distinct.size(), 11u);
  EXPECT_EQ(all[1].first, "leaderboard_total_wins");
}

TEST(GPGSIds, AMissingOrNonTextEntryLeavesItsIdEmpty) {
  GPGSIds::Load(
      {{"gameServices", {{"achievement_twins", "VxQm7Rk2Lp9Tz4Ws10"}, {"achievement_triplets", 4}}}});
  EXPECT_EQ(GPGSIds::achievement_twins, "VxQm7Rk2Lp9Tz4Ws10");
  EXPECT_EQ(GPGSIds::achievement_triplets, "");
  EXPECT_EQ(GPGSIds::leaderboard_total_wins, "");
  // The ids are static and outlive a load, so each load must also clear: achievement_twins still
  // holds its text here, and a document that is not even an object empties it.
  GPGSIds::Load(nlohmann::json::array());
  EXPECT_EQ(GPGSIds::achievement_twins, "");
}

}  // namespace
}  // namespace vornix
