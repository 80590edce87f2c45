// The saved state of the real program, read from its SQLite file the way an outside
// tool would, also after the process is killed at a random moment.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "game/SecurityPlayerPrefs.h"
#include "platform/culture/Culture.h"
#include "platform/store/SqlitePreferencesStore.h"
#include "tests/support/OutsideEntryFormat.h"
#include "tests/support/TempFolder.h"

namespace vornix {
namespace {

namespace fs = std::filesystem;

KeyMaterial ShippedKeys() {
  std::ifstream in(fs::path(VORNIX_RESOURCE_DIR) / "settings.json");
  auto keys = TryParseKeyMaterial(nlohmann::json::parse(in, nullptr, false));
  EXPECT_TRUE(keys.has_value());
  return keys.value_or(KeyMaterial{});
}

class SavedState : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override {
    dir = test::MakeTempFolder("vornix-saved");
    fs::create_directories(dir / "data");
  }
  void TearDown() override { fs::remove_all(dir); }

  // Starts the program on a script; returns its process id.
  pid_t Start(const std::string& script) {
    auto file = dir / "script.txt";
    std::ofstream(file) << script;
    pid_t pid = fork();
    if (pid == 0) {
      execl(VORNIX_BINARY, VORNIX_BINARY, "--headless", "--seed", "5", "--data-dir", (dir / "data").c_str(),
            "--script", file.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    return pid;
  }
  static int Wait(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
  }
  fs::path StoreFile() const { return dir / "data" / "preferences.sqlite"; }
};

TEST_F(SavedState, OutsideToolFindsTheEntryItComputes) {
  ASSERT_EQ(Wait(Start("frames 3\n")), 0);
  const OutsideFormat outside(ShippedKeys());
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(StoreFile().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* query = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM entries WHERE name = ?", -1, &query, nullptr),
            SQLITE_OK);
  const std::string name = outside.Name("OpenCount");
  sqlite3_bind_text(query, 1, name.c_str(), -1, SQLITE_TRANSIENT);
  ASSERT_EQ(sqlite3_step(query), SQLITE_ROW) << "no entry named " << name;
  EXPECT_EQ(reinterpret_cast<const char*>(sqlite3_column_text(query, 0)), outside.Value("1"));
  sqlite3_finalize(query);
  sqlite3_close(db);
}

TEST_F(SavedState, KillAtARandomMomentLeavesTheLastWholeSpin) {
  std::string script = "frames 2\n";
  for (int i = 0; i < 200; ++i) script += "click GameView/BG/Button Box/Spin Button\nframes 60 0.05\n";
  std::mt19937 pick(std::random_device{}());
  for (int round = 0; round < 3; ++round) {
    pid_t pid = Start(script);
    std::this_thread::sleep_for(
        std::chrono::milliseconds(std::uniform_int_distribution<int>(1500, 5000)(pick)));
    kill(pid, SIGKILL);
    Wait(pid);

    SqlitePreferencesStore store(StoreFile());
    ASSERT_TRUE(store.IsPersistent());
    Culture culture("en_US");
    SecurityPlayerPrefs::Configure(&store, ShippedKeys(), &culture);
    const long long credit = SecurityPlayerPrefs::GetLong("Credit", 1000);
    const long long wins = SecurityPlayerPrefs::GetLong("WinAll", 0);
    const int spins = SecurityPlayerPrefs::GetInt("SpinCount", 0);
    // Every spin stakes 3 on six machines: the saved credit, spin count and total of
    // wins always belong to the same completed spin.
    EXPECT_GT(spins, round) << "the kill came before any spin was saved";
    EXPECT_EQ(credit, 1000 - 18LL * spins + wins) << "round " << round << ", " << spins << " spins";
    SecurityPlayerPrefs::Configure(nullptr, ShippedKeys(), nullptr);
  }
}

}  // namespace
}  // namespace vornix
