// The comfort settings on the real program: the reminder's "Take a break" ends the run
// with everything saved, and reduced motion saves what a full-motion run saves.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/SecurityPlayerPrefs.h"
#include "platform/culture/Culture.h"
#include "platform/store/SqlitePreferencesStore.h"
#include "tests/e2e/ProgramRun.h"
#include "tests/support/SqliteRows.h"

namespace vornix::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSeeded =
    "--headless --ads none --seed 20261231 --now 2026-12-31T10:00:00Z --locale en_US";

nlohmann::json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in, nullptr, false);
}

// The node at `path` in a dump's tree, or null.
const nlohmann::json* FindNode(const nlohmann::json& nodes, const std::string& path) {
  for (const auto& node : nodes) {
    if (node.value("path", "") == path) return &node;
    if (path.rfind(node.value("path", "") + "/", 0) == 0)
      if (const auto* found = FindNode(node["children"], path)) return found;
  }
  return nullptr;
}

using ComfortRun = ProgramTest;

TEST_F(ComfortRun, TakeABreakEndsTheRunWithItsStateSaved) {
  std::ofstream(dir / "comfort.json") << R"({"comfort": {"realityCheckMinutes": 1}})";
  const auto asked = dir / "asked.json", after = dir / "after.json";
  const std::string script =
      "frames 2\n"
      "click GameView/BG/Button Box/Spin Button\n"
      "wait 61\n"
      "dump " +
      asked.string() +
      "\n"
      "click CoverView/BG/Popup/Cancel\n"
      "frames 10\n"
      "dump " +
      after.string() + "\n";
  const RunResult run =
      Vornix(std::string(kSeeded) + " --settings " + (dir / "comfort.json").string(), script);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const nlohmann::json dump = ReadJson(asked);
  ASSERT_TRUE(dump.is_object());
  const auto* title = FindNode(dump["tree"]["roots"], "CoverView/BG/Popup/Title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ((*title)["text"]["text"], "Reality Check");
  EXPECT_FALSE(fs::exists(after));  // the run ended at the answer

  std::ifstream in(fs::path(VORNIX_RESOURCE_DIR) / "settings.json");
  const auto keys = TryParseKeyMaterial(nlohmann::json::parse(in, nullptr, false));
  ASSERT_TRUE(keys.has_value());
  SqlitePreferencesStore store(dir / "preferences.sqlite");
  Culture culture("en_US");
  const SecurityPlayerPrefs prefs(&store, *keys, &culture);
  EXPECT_EQ(prefs.GetInt("SpinCount", 0), 1);
  EXPECT_EQ(prefs.GetLong("Credit", -1), dump["state"]["_credit"].get<long long>());
  EXPECT_EQ(SqliteRows(dir / "preferences.sqlite", "spin_statistics").size(), 1u);
}

// Thirty presses: eight seconds each at full motion, two and a half with reduced
// motion, asked for by the option or by the setting. A spin still under way at the
// next press would leave that press unplayed, and the saved state would differ.
TEST_F(ComfortRun, ReducedMotionSavesWhatFullMotionSavesInAFractionOfTheTime) {
  std::ofstream(dir / "reduced.json") << R"({"comfort": {"reducedMotion": true}})";
  struct Case {
    const char* name;
    const char* args;
    const char* pause;
  };
  const Case cases[] = {
      {"full", "", "frames 160 0.05\n"},
      {"option", " --reduced-motion", "wait 2.5\n"},
      {"setting", " --settings REDUCED", "wait 2.5\n"},
  };
  std::vector<std::vector<std::string>> saved[3];
  for (int i = 0; i < 3; ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    const auto data = dir / c.name;
    fs::create_directories(data);
    std::string script = "frames 2\n";
    for (int spin = 0; spin < 30; ++spin)
      script += "click GameView/BG/Button Box/Spin Button\n" + std::string(c.pause);
    std::string args = std::string(kSeeded) + c.args;
    if (auto at = args.find("REDUCED"); at != std::string::npos)
      args.replace(at, 7, (dir / "reduced.json").string());
    const auto scriptFile = data / "script.txt";
    std::ofstream(scriptFile) << script;
    const RunResult run = Shell(std::string(VORNIX_BINARY) + " --data-dir " + data.string() + " --script " +
                                scriptFile.string() + " " + args);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    for (const char* table : {"entries", "spin_statistics", "notifications"})
      saved[i].push_back(SqliteRows(data / "preferences.sqlite", table));
    EXPECT_FALSE(saved[i][0].empty());
  }
  EXPECT_EQ(saved[1], saved[0]);
  EXPECT_EQ(saved[2], saved[0]);
}

}  // namespace
}  // namespace vornix::test
