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

#include "game/SecurityPlayerPrefs.h"
#include "tests/support/OutsideEntryFormat.h"
#include "tests/support/TempFolder.h"
#include "tools/soak/KillRound.h"

namespace vornix {
namespace {

namespace fs = std::filesystem;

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

  // Writes the script of `spins` spins, each dumped, and runs it to its end without a
  // kill; returns how long the run took.
  std::chrono::milliseconds RunWhole(int spins) {
    fs::create_directories(Dumps());
    std::ofstream(dir / "script.txt") << soak::SpinScript(spins, Dumps());
    return RunAndKillAfter(std::chrono::minutes(10));
  }
  std::chrono::milliseconds RunAndKillAfter(std::chrono::milliseconds delay) {
    return soak::RunAndKill(VORNIX_BINARY, dir / "data", dir / "script.txt", delay);
  }
  soak::SavedSpins ReadSaved() const { return soak::ReadSavedSpins(dir / "data", Dumps(), keys); }
  fs::path Dumps() const { return dir / "dumps"; }

  const KeyMaterial keys = soak::ShippedKeys(VORNIX_RESOURCE_DIR);
};

// Kill delays within a run of `length`, drawn from a seed that is printed;
// VORNIX_KILL_SEED=N replays them.
class KillDelays {
 public:
  KillDelays(const char* test, std::chrono::milliseconds length) : _length(length) {
    const char* replay = std::getenv("VORNIX_KILL_SEED");
    const unsigned long long seed = replay && *replay ? std::stoull(replay) : std::random_device{}();
    _pick.seed(seed);
    std::printf("%s: seed %llu (VORNIX_KILL_SEED replays it), run of %lld ms\n", test, seed,
                static_cast<long long>(length.count()));
  }
  std::chrono::milliseconds Next() {
    return std::chrono::milliseconds(std::uniform_int_distribution<long long>(0, _length.count())(_pick));
  }

 private:
  std::chrono::milliseconds _length;
  std::mt19937_64 _pick;
};

TEST_F(SavedState, OutsideToolFindsTheEntryItComputes) {
  ASSERT_EQ(Wait(Start("frames 3\n")), 0);
  const OutsideFormat outside(keys);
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

// The kills fall inside the run: its real length is measured first. The seed and the
// delays are printed; VORNIX_KILL_SEED=N replays a run.
TEST_F(SavedState, KillAtARandomMomentLeavesTheLastWholeSpin) {
  const auto length = RunWhole(8);
  ASSERT_EQ(ReadSaved().spins, 8) << "the run without a kill did not finish its spins";
  fs::remove_all(dir / "data");

  KillDelays delays("kill test", length);
  for (int round = 0; round < 3; ++round) {
    const auto delay = delays.Next();
    std::printf("kill test: round %d, kill after %lld ms\n", round, static_cast<long long>(delay.count()));
    RunAndKillAfter(delay);
    const soak::SavedSpins saved = ReadSaved();
    EXPECT_TRUE(saved.IsWhole()) << "round " << round << ": " << saved.spins << " spins, credit "
                                 << saved.credit << ", wins " << saved.wins;
    EXPECT_EQ(saved.Lost(), 0) << "round " << round << ": the game showed " << saved.shownSpins
                               << " spins, saved " << saved.spins;
  }
}

// The statistics table beside the saved credits: every spin stakes 3 on six machines.
struct SavedStatistics {
  long long spins = 0, staked = 0, won = 0;  // none before the first settled spin
};

SavedStatistics ReadStatistics(const fs::path& storeFile) {
  SavedStatistics saved;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(storeFile.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* query = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT spins, staked, won FROM spin_statistics WHERE id = 1", -1, &query,
                           nullptr) == SQLITE_OK) {
      if (sqlite3_step(query) == SQLITE_ROW)
        saved = {sqlite3_column_int64(query, 0), sqlite3_column_int64(query, 1),
                 sqlite3_column_int64(query, 2)};
    }
    sqlite3_finalize(query);
  }
  sqlite3_close(db);
  return saved;
}

void ExpectInStep(const SavedStatistics& statistics, const soak::SavedSpins& saved, const std::string& when) {
  EXPECT_EQ(statistics.spins, saved.spins) << when;
  EXPECT_EQ(statistics.staked, 18LL * saved.spins) << when;
  EXPECT_EQ(statistics.won, saved.wins) << when;
  EXPECT_EQ(1000 - statistics.staked + statistics.won, saved.credit) << when;
}

// Fifty spins, whole and killed at random moments: the statistics are those of the
// saved credits every time. VORNIX_KILL_SEED=N replays a run.
TEST_F(SavedState, StatisticsStayInStepWithTheCreditsAfterAKill) {
  const auto length = RunWhole(50);
  const soak::SavedSpins whole = ReadSaved();
  ASSERT_EQ(whole.spins, 50) << "the run without a kill did not finish its spins";
  ExpectInStep(ReadStatistics(StoreFile()), whole, "whole run");
  fs::remove_all(dir / "data");

  KillDelays delays("statistics kill test", length);
  for (int round = 0; round < 2; ++round) {
    const auto delay = delays.Next();
    RunAndKillAfter(delay);
    const soak::SavedSpins saved = ReadSaved();
    ExpectInStep(ReadStatistics(StoreFile()), saved, "killed after " + std::to_string(delay.count()) + " ms");
    fs::remove_all(dir / "data");
  }
}

}  // namespace
}  // namespace vornix
