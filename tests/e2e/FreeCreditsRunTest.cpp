// A player who cannot pay the stake, played on the real program: the spin opens the
// free-credits panel, a video ad of the house network pays the video bonus, and the
// next spin is paid.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "game/SecurityPlayerPrefs.h"
#include "platform/culture/Culture.h"
#include "platform/store/SqlitePreferencesStore.h"
#include "tests/e2e/ProgramRun.h"

namespace vornix::test {
namespace {

namespace fs = std::filesystem;

KeyMaterial ShippedKeys() {
  std::ifstream in(fs::path(VORNIX_RESOURCE_DIR) / "settings.json");
  auto keys = TryParseKeyMaterial(nlohmann::json::parse(in, nullptr, false));
  EXPECT_TRUE(keys.has_value());
  return keys.value_or(KeyMaterial{});
}

// Writes saved values the way the game keeps them, before the program starts.
void StoreCredit(const fs::path& dataDir, long long credit) {
  SqlitePreferencesStore store(dataDir / "preferences.sqlite");
  Culture culture("en_US");
  SecurityPlayerPrefs prefs(&store, ShippedKeys(), &culture);
  prefs.SetLong("Credit", credit);
  prefs.Save();
}

nlohmann::json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in, nullptr, false);
}

using FreeCreditsRun = ProgramTest;

TEST_F(FreeCreditsRun, AVideoBonusPaysTheNextSpin) {
  StoreCredit(dir, 17);
  const auto opened = dir / "opened.json", collected = dir / "collected.json", spun = dir / "spun.json";
  const std::string script =
      "frames 2\n"
      "click GameView/BG/Button Box/Spin Button\n"
      "dump " +
      opened.string() +
      "\n"
      "wait 2\n"  // the rewarded ads load
      "click CoverView/FreeView/Popup/RewardAdButton\n"
      "wait 16\n"  // the whole video
      "click AdView/Close\n"
      "click CoverView/BG/Popup/Ok\n"
      "dump " +
      collected.string() +
      "\n"
      "click CoverView/FreeView/Close\n"
      "frames 2\n"
      "click GameView/BG/Button Box/Spin Button\n"
      "wait 12\n"
      "dump " +
      spun.string() + "\n";
  auto run = Vornix("--headless --seed 4 --notification-permission granted", script);
  ASSERT_EQ(run.exitCode, 0) << run.output;

  auto state = ReadJson(opened)["state"];
  EXPECT_TRUE(state["isFreeView"]);
  EXPECT_FALSE(state["isSpinning"]);
  EXPECT_EQ(state["_credit"], 17);
  EXPECT_EQ(state["_bet"], 3);

  state = ReadJson(collected)["state"];
  EXPECT_EQ(state["_credit"], 17 + 250);
  EXPECT_FALSE(state["isAdTimed"]);

  state = ReadJson(spun)["state"];
  EXPECT_FALSE(state["isFreeView"]);
  EXPECT_EQ(state["_spinCount"], 1);
  EXPECT_FALSE(state["isSpinning"]);
  EXPECT_EQ(state["_credit"], 17 + 250 - 18 + state["_win"].get<long long>());
}

}  // namespace
}  // namespace vornix::test
