// With --seed and --now a headless run gives the same dump every time.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "game/SecurityPlayerPrefs.h"
#include "platform/culture/Culture.h"
#include "platform/store/SqlitePreferencesStore.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A hundred spin presses, each followed by eight seconds for the spin to settle. After
// the 30th spin the review prompt may come up and take the later presses, as it would
// for a player who ignores it. The run has no ads (--ads none): its golden state was
// made before ads existed, and a banner moves the play screen's boxes.
std::string HundredSpins(const fs::path& dump) {
  std::string script = "frames 2\n";
  for (int i = 0; i < 100; ++i) script += "click GameView/BG/Button Box/Spin Button\nframes 160 0.05\n";
  return script + "dump " + dump.string() + "\n";
}

// Starts a hundred-spin run in `dir` named by `tag`; returns its process id.
pid_t StartRun(const fs::path& dir, const std::string& tag) {
  const auto data = dir / ("data-" + tag);
  fs::create_directories(data);
  const auto script = dir / ("script-" + tag + ".txt");
  std::ofstream(script) << HundredSpins(dir / ("dump-" + tag + ".json"));
  const pid_t pid = fork();
  if (pid == 0) {
    execl(VORNIX_BINARY, VORNIX_BINARY, "--headless", "--ads", "none", "--seed", "20261231", "--now",
          "2026-12-31T10:00:00Z", "--locale", "en_US", "--data-dir", data.c_str(), "--script", script.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

// Waits for the run and reads its dump; null when it failed.
nlohmann::json FinishRun(pid_t pid, const fs::path& dir, const std::string& tag) {
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return nullptr;
  return nlohmann::json::parse(Slurp(dir / ("dump-" + tag + ".json")), nullptr, false);
}

// Two runs side by side.
TEST(Determinism, SeededHundredSpinRunGivesTheSameDumpEveryTime) {
  const auto dir = vornix::test::MakeTempFolder("vornix-determinism");
  const pid_t a = StartRun(dir, "a"), b = StartRun(dir, "b");
  const auto first = FinishRun(a, dir, "a");
  const auto second = FinishRun(b, dir, "b");
  fs::remove_all(dir);
  ASSERT_TRUE(first.is_object());
  ASSERT_TRUE(second.is_object());
  EXPECT_EQ(first, second);
}

TEST(Determinism, SeededHundredSpinRunSavesTheStateItAlwaysSaved) {
  const auto dir = vornix::test::MakeTempFolder("vornix-determinism");
  const auto first = FinishRun(StartRun(dir, "a"), dir, "a");

  // The saved result of the run: every credit is accounted for by stakes and wins.
  long long storedCredit = 0, stakes = 0, wins = 0;
  {
    std::ifstream in(fs::path(VORNIX_RESOURCE_DIR) / "settings.json");
    auto keys = vornix::TryParseKeyMaterial(nlohmann::json::parse(in, nullptr, false));
    ASSERT_TRUE(keys.has_value());
    vornix::SqlitePreferencesStore store(dir / "data-a" / "preferences.sqlite");
    vornix::Culture culture("en_US");
    const vornix::SecurityPlayerPrefs prefs(&store, *keys, &culture);
    storedCredit = prefs.GetLong("Credit", -1);
    stakes = 18LL * prefs.GetInt("SpinCount", 0);  // bet 3 on six machines
    wins = prefs.GetLong("WinAll", -1);
  }
  fs::remove_all(dir);
  ASSERT_TRUE(first.is_object());
  EXPECT_GT(first["state"]["_spinCount"].get<int>(), 30);
  EXPECT_EQ(stakes, 18LL * first["state"]["_spinCount"].get<int>());
  EXPECT_EQ(storedCredit, first["state"]["_credit"].get<long long>());
  EXPECT_EQ(storedCredit, 1000 - stakes + wins);
  // The fields the run decides; they change only when the game's behaviour does. Each
  // is compared on its own, so a new dump field changes nothing and a difference names
  // its field.
  const auto expected = nlohmann::json::parse(R"({
    "_credit": 1648, "_spinCount": 36, "_win": 36, "_bet": 3, "_luckyTimer": 0,
    "_reelIndex": [[2, 14, 21], [28, 27, 4], [2, 5, 28], [13, 11, 11], [11, 5, 4], [22, 22, 20]],
    "_machineWin": [6, 12, 12, 0, 0, 6],
    "_winType": [[9], [9], [9], [100], [100], [9]],
    "_paylineWin": [[[1, 0, 0]], [[1, 0, 0]], [[1, 0, 0]], [[0, 0, 0]], [[0, 0, 0]], [[0, 0, 1]]],
    "_identicals": [[1, 2]],
    "_machineStatus": [0, 0, 0, 0, 0, 0],
    "isSpinning": false, "isReview": false,
    "hourlyDateTime": "2026-12-31T10:10:00Z", "dailyDateTime": "2026-12-31T11:00:00Z",
    "videoAdDateTime": "2026-12-31T10:00:00Z"
  })");
  const nlohmann::json& state = first["state"];
  for (const auto& [field, value] : expected.items()) {
    ASSERT_TRUE(state.contains(field)) << field;
    EXPECT_EQ(state[field], value) << field;
  }
}

}  // namespace
