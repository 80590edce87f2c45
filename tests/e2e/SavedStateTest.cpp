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
  // kill.
  void RunWhole(int spins) {
    fs::create_directories(Dumps());
    std::ofstream(dir / "script.txt") << soak::SpinScript(spins, Dumps());
    soak::RunAndKill(VORNIX_BINARY, dir / "data", dir / "script.txt", std::chrono::minutes(10));
  }
  soak::SavedSpins ReadSaved() const { return soak::ReadSavedSpins(dir / "data", Dumps(), keys); }
  fs::path Dumps() const { return dir / "dumps"; }

  const KeyMaterial keys = soak::ShippedKeys(VORNIX_RESOURCE_DIR);
};

// A run of `spins` spins killed at a random moment: after the dump of a spin drawn from
// the run's spins (0: the start) and a further delay of up to two seconds, both drawn
// from a seed that is printed; VORNIX_KILL_SEED=N replays a round. Each round is a case
// of its own, so the rounds run side by side.
class KilledRun : public SavedState, public ::testing::WithParamInterface<int> {
 protected:
  void RunKilled(int spins) {
    const char* replay = std::getenv("VORNIX_KILL_SEED");
    const unsigned long long seed = replay && *replay ? std::stoull(replay) : std::random_device{}();
    std::mt19937_64 pick(seed);
    const int afterSpin = std::uniform_int_distribution<int>(0, spins - 1)(pick);
    const auto delay = std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 2000)(pick));
    _moment =
        "kill after spin " + std::to_string(afterSpin) + " and " + std::to_string(delay.count()) + " ms";
    std::printf("round %d: seed %llu (VORNIX_KILL_SEED replays it), %s\n", GetParam(), seed, _moment.c_str());
    fs::create_directories(Dumps());
    std::ofstream(dir / "script.txt") << soak::SpinScript(spins, Dumps());
    soak::RunAndKillAfterSpin(VORNIX_BINARY, dir / "data", dir / "script.txt", Dumps(), afterSpin, delay);
  }
  const std::string& Moment() const { return _moment; }

 private:
  std::string _moment;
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

// The run the kill rounds cut short ends with every spin saved.
TEST_F(SavedState, ARunWithoutAKillSavesEverySpin) {
  RunWhole(8);
  EXPECT_EQ(ReadSaved().spins, 8) << "the run without a kill did not finish its spins";
}

class KillAtARandomMoment : public KilledRun {};

TEST_P(KillAtARandomMoment, LeavesTheLastWholeSpin) {
  RunKilled(8);
  const soak::SavedSpins saved = ReadSaved();
  EXPECT_TRUE(saved.IsWhole()) << Moment() << ": " << saved.spins << " spins, credit " << saved.credit
                               << ", wins " << saved.wins;
  EXPECT_EQ(saved.Lost(), 0) << Moment() << ": the game showed " << saved.shownSpins << " spins, saved "
                             << saved.spins;
}

INSTANTIATE_TEST_SUITE_P(Rounds, KillAtARandomMoment, ::testing::Range(0, 3));

// The statistics and history tables beside the saved credits: every spin stakes 3 on
// six machines.
struct SavedStatistics {
  long long spins = 0, staked = 0, won = 0;  // none before the first settled spin
  long long historyRows = 0, historyNet = 0;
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
    if (sqlite3_prepare_v2(db, "SELECT count(*), coalesce(sum(won - stake), 0) FROM spin_history", -1, &query,
                           nullptr) == SQLITE_OK &&
        sqlite3_step(query) == SQLITE_ROW) {
      saved.historyRows = sqlite3_column_int64(query, 0);
      saved.historyNet = sqlite3_column_int64(query, 1);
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
  EXPECT_EQ(statistics.historyRows, saved.spins) << when;
  EXPECT_EQ(1000 + statistics.historyNet, saved.credit) << when;
}

// Fifty spins, whole and killed at random moments: the statistics and the history are
// those of the saved credits every time.
TEST_F(SavedState, StatisticsStayInStepWithTheCreditsOfAWholeRun) {
  RunWhole(50);
  const soak::SavedSpins whole = ReadSaved();
  ASSERT_EQ(whole.spins, 50) << "the run without a kill did not finish its spins";
  ExpectInStep(ReadStatistics(StoreFile()), whole, "whole run");
}

class StatisticsAfterAKill : public KilledRun {};

TEST_P(StatisticsAfterAKill, StayInStepWithTheCredits) {
  RunKilled(50);
  ExpectInStep(ReadStatistics(StoreFile()), ReadSaved(), Moment());
}

INSTANTIATE_TEST_SUITE_P(Rounds, StatisticsAfterAKill, ::testing::Range(0, 2));

}  // namespace
}  // namespace vornix
