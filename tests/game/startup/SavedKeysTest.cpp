// The key table against what playing saves: after a run that spins, collects every
// bonus, answers the review prompt, signs in and comes back from the background, the
// store holds an entry for every key the table says playing writes, and nothing else.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "game/Game.h"
#include "game/SavedKeys.h"
#include "platform/clock/ManualClock.h"
#include "platform/store/SqlitePreferencesStore.h"
#include "tests/support/GameHarness.h"

namespace vornix::test {
namespace {

constexpr const char* kFreeCreditsButton = "GameView/BG/Button Box/Free Credits  Button";
constexpr const char* kLeaderboardButton = "GameView/BG/Button Box/Leaderboard Button";

LaunchOptions Options(const std::filesystem::path& dir, const std::string& now = "") {
  LaunchOptions options;
  options.dataDir = dir.string();
  options.now = now;
  options.ads = "house";
  options.notificationPermission = "granted";
  return options;
}

// Closing a panel may bring a full-screen ad; it is sat through and closed.
void CloseAnyAd(GameHarness& h) {
  h.Advance(6);
  if (h.Find("AdView/Close")) {
    ASSERT_TRUE(h.Click("AdView/Close"));
  }
  h.Advance(1);
}

// Collects the hourly, daily and video bonuses from the free-credits panel.
void CollectEveryBonus(GameHarness& h) {
  h.session().manualClock()->Advance(std::chrono::hours(25));
  ASSERT_TRUE(h.Click(kFreeCreditsButton));
  h.Advance(2);  // the rewarded ads load
  Game& g = h.game();
  ASSERT_TRUE(g.isHourly && g.isDaily && g.isAdTimed);
  ASSERT_TRUE(h.Click("CoverView/FreeView/Popup/HourlyButton"));
  ASSERT_TRUE(h.Click("CoverView/FreeView/Popup/HourlyButton[1]"));
  ASSERT_TRUE(h.Click("CoverView/FreeView/Popup/RewardAdButton"));
  h.Advance(16);  // the whole video
  ASSERT_TRUE(h.Click("AdView/Close"));
  ASSERT_TRUE(h.Click("CoverView/BG/Popup/Ok"));  // "COLLECT"
  EXPECT_FALSE(g.isHourly || g.isDaily || g.isAdTimed);
  ASSERT_TRUE(h.Click("CoverView/FreeView/Close"));
  CloseAnyAd(h);
}

std::set<std::string> StoredEntryNames(const std::filesystem::path& dir) {
  std::set<std::string> names;
  SqlitePreferencesStore store(dir / "preferences.sqlite");
  store.ForEachEntry([&](std::string_view name, std::string_view, bool) { names.emplace(name); });
  return names;
}

TEST(SavedKeys, APlayedRunWritesExactlyTheKeysTheTableSaysItWrites) {
  const auto dir = TempDataDir();
  std::map<std::string_view, std::string> entryOf;  // a key's entry name in the store
  {
    GameHarness h(Options(dir));
    h.Frames(1);
    ASSERT_TRUE(h.SpinAndSettle());
    CollectEveryBonus(h);
    h.game().ShowReview(true);
    ASSERT_TRUE(h.Click("CoverView/BG/Popup/Ok"));
    // The sound switched off and on again in the settings panel.
    ASSERT_TRUE(h.Click("GameView/BG/Setting"));
    ASSERT_TRUE(h.Click("CoverView/InfoView/Popup/Sound"));
    ASSERT_TRUE(h.Click("CoverView/InfoView/Popup/Sound"));
    EXPECT_TRUE(h.game().isSound);
    ASSERT_TRUE(h.Click("CoverView/InfoView/Popup/Close"));
    CloseAnyAd(h);
    // Signed in from the leaderboard button; the next start signs in by itself.
    ASSERT_TRUE(h.Click(kLeaderboardButton));
    ASSERT_TRUE(h.Click("SignInView/Popup/Sign In"));
    h.Frames(1);
  }
  {
    GameHarness h(Options(dir, "2026-12-24T10:00:00Z"));  // the next day, after the bonuses
    h.Frames(1);
    EXPECT_TRUE(h.game().IsSignedIn());
    h.world().SendPause(true);
    h.world().SendPause(false);
    h.Frames(1);
    for (const SavedKeyRow& row : saved::kTable) entryOf[row.name] = h.prefs().EntryName(row.name);
  }
  const std::set<std::string> stored = StoredEntryNames(dir);
  std::filesystem::remove_all(dir);

  std::set<std::string> unknown = stored;
  for (const SavedKeyRow& row : saved::kTable) {
    EXPECT_EQ(stored.count(entryOf[row.name]), row.isWrittenByPlay ? 1u : 0u) << row.name;
    unknown.erase(entryOf[row.name]);
  }
  EXPECT_TRUE(unknown.empty()) << unknown.size() << " stored entries are under no key of the table";
  EXPECT_EQ(entryOf.size(), saved::kTable.size()) << "a key is in the table twice";
}

}  // namespace
}  // namespace vornix::test
