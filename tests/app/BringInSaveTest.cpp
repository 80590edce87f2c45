// A save file brought in from outside takes the saved game's place only when the game
// would read all of it; anything else leaves the running game and its file as they were.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

#include "app/SavedGameCheck.h"
#include "game/SecurityPlayerPrefs.h"
#include "tests/support/GameHarness.h"
#include "tests/support/TempFolder.h"

namespace vornix {
namespace {

namespace fs = std::filesystem;

// Checks the replacement of a running game's save file by comparing files byte for byte and games
// by their credits and spins. The fixture keeps a closed game of two spins beside a running one of
// one spin, so the spin count tells which save is in place. Tests hand BringInSave a candidate
// file, the running file, the running game's preferences and a callback that stops the game. An
// empty answer means the save was taken; otherwise the text gives the reason. Games are flushed
// before their files are copied or compared.
std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Works on the file through a connection of its own, closed again before the game looks at it. A
// failed ASSERT leaves only this helper, so the calling test runs on.
void Sql(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  sqlite3_close(db);
}

struct Played {
  long long credit = 0;
  int spins = 0;
};

// Reads the live session and not the file, so it also shows whether the running game itself was
// disturbed.
Played StateOf(test::GameHarness& game) {
  const auto state = game.session().Dump()["state"];
  return {state["_credit"].get<long long>(), state["_spinCount"].get<int>()};
}

class SaveFileBroughtIn : public ::testing::Test {
 public:
  void SetUp() override {
    _folder = test::MakeTempFolder("vornix-bring-in");
    // A save of two spins, written with the shipped settings (or `settings` beside it).
    MakeSave(_folder / "saved", "");
    _running.emplace(Launch(_folder / "running"));
    _running->Frames(2);
    ASSERT_TRUE(_running->SpinAndSettle());
    // Puts the one spin on disk, so that the bytes a test reads as "before" already hold it.
    _running->session().Flush();
  }
  void TearDown() override {
    // The game has to go before its folder does, because it still saves while it is being
    // destroyed.
    _running.reset();
    fs::remove_all(_folder);
  }

  static LaunchOptions Launch(const fs::path& dataDir) {
    fs::create_directories(dataDir);
    LaunchOptions launch;
    launch.dataDir = dataDir.string();
    return launch;
  }
  // A game of two spins in `dataDir`, saved; its credits and spins.
  Played MakeSave(const fs::path& dataDir, const std::string& settings) {
    fs::create_directories(dataDir);
    // The folder must exist by now, since a stream creates no directories, and the file must be
    // there before the harness starts.
    if (!settings.empty()) std::ofstream(dataDir / "settings.json") << settings;
    test::GameHarness game(Launch(dataDir));
    game.Frames(2);
    // EXPECT and not ASSERT: a fatal assertion cannot be used in a function that returns a value.
    EXPECT_TRUE(game.SpinAndSettle());
    EXPECT_TRUE(game.SpinAndSettle());
    game.session().Flush();
    return StateOf(game);
  }
  fs::path Candidate(const char* folder) {
    // Each case spoils a copy in a folder of its own, so "saved" stays whole. The folder name must
    // be new within a test, because copy_file fails on an existing target.
    fs::path file = _folder / folder / "preferences.sqlite";
    fs::create_directories(file.parent_path());
    fs::copy_file(_folder / "saved" / "preferences.sqlite", file);
    return file;
  }
  fs::path RunningFile() const { return _folder / "running" / "preferences.sqlite"; }

  fs::path _folder;
  std::optional<test::GameHarness> _running;  // the game the save is brought into
};

TEST_F(SaveFileBroughtIn, AGoodSaveReplacesTheRunningGamesAfterItStopped) {
  test::GameHarness saved(Launch(_folder / "saved"));
  saved.Frames(2);
  const Played expected = StateOf(saved);
  // Candidate copies the file while this game is still open, so everything has to be written out
  // first.
  saved.session().Flush();
  ASSERT_EQ(expected.spins, 2);

  const fs::path candidate = Candidate("good");
  int stops = 0;
  const std::string message = BringInSave(candidate, RunningFile(), _running->session().prefs(), [&] {
    ++stops;
    _running.reset();  // the running game saves its last spin as it goes
  });
  EXPECT_EQ(message, "");
  EXPECT_EQ(stops, 1);
  // The old game writes to this same file as it stops. Equal bytes therefore show that the
  // replacement came after the stop, and not before it.
  EXPECT_EQ(Bytes(RunningFile()), Bytes(candidate));
  test::GameHarness restarted(Launch(_folder / "running"));
  restarted.Frames(2);
  const Played now = StateOf(restarted);
  EXPECT_EQ(now.credit, expected.credit);
  EXPECT_EQ(now.spins, expected.spins);
}

TEST_F(SaveFileBroughtIn, AFileTheGameWouldNotReadWhollyIsRefusedAndNothingChanges) {
  const std::string otherKey = R"({"preferences": {"cipherPhrase": "qq0otherphrase0nobody0ships0this0"}})";
  const struct {
    const char* name;
    std::function<fs::path(SaveFileBroughtIn&)> make;
    // Only the middle of the message; the loop adds the fixed start and end around it.
    const char* reason;
  } cases[] = {
      {"random bytes",
       [](SaveFileBroughtIn& t) {
         fs::path file = t.Candidate("random");
         std::ofstream(file, std::ios::binary | std::ios::trunc) << std::string(5000, '\x9c');
         return file;
       },
       "it is damaged, or not a Vornix save"},
      {"cut short",
       [](SaveFileBroughtIn& t) {
         fs::path file = t.Candidate("short");
         // The start of the file survives, so it can still look like a database although its later
         // pages are gone.
         fs::resize_file(file, fs::file_size(file) / 3);
         return file;
       },
       "it is damaged, or not a Vornix save"},
      {"an entry that does not decode",
       [](SaveFileBroughtIn& t) {
         fs::path file = t.Candidate("entry");
         // Rows are stored under the name EntryName gives, not under "Credit". The running game's
         // names fit the candidate because both were written with the shipped settings.
         Sql(file, "UPDATE entries SET value = 'not an entry' WHERE name = '" +
                       t._running->session().prefs().EntryName("Credit") + "'");
         return file;
       },
       "it is damaged, or not a Vornix save"},
      {"written with another cipher phrase",
       [otherKey](SaveFileBroughtIn& t) {
         // A complete, undamaged save whose only difference is the phrase, so it must get a reason
         // other than damage.
         t.MakeSave(t._folder / "otherkey", otherKey);
         return t._folder / "otherkey" / "preferences.sqlite";
       },
       "it was written with other settings"},
      {"from a newer version",
       [](SaveFileBroughtIn& t) {
         fs::path file = t.Candidate("newer");
         Sql(file, "PRAGMA user_version = 99");
         return file;
       },
       "it is from a newer version of the game"},
      {"a database without a game",
       [](SaveFileBroughtIn& t) {
         fs::path file = t.Candidate("empty");
         Sql(file, "DELETE FROM entries");
         return file;
       },
       "it holds no saved game"},
      {"an empty file",
       [](SaveFileBroughtIn& t) {
         fs::path file = t.Candidate("zero");
         // Opening with trunc already empties the file. SQLite takes a file of zero bytes for an
         // empty database, which fits the reason of no saved game rather than damage.
         std::ofstream(file, std::ios::binary | std::ios::trunc).flush();
         return file;
       },
       "it holds no saved game"},
      {"not there", [](SaveFileBroughtIn& t) { return t._folder / "missing" / "preferences.sqlite"; },
       "the file cannot be read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path candidate = c.make(*this);
    // Taken anew in each pass, after the candidate is made: all cases share one running game, and
    // each refusal must leave it fit for the next.
    const std::string before = Bytes(RunningFile());
    const Played playing = StateOf(*_running);
    int stops = 0;
    EXPECT_EQ(BringInSave(candidate, RunningFile(), _running->session().prefs(), [&] { ++stops; }),
              std::string("Save not loaded: ") + c.reason + ". Your game is as it was.");
    // The refusal has to be decided before the game is stopped, or the player would lose a running
    // game to a bad file.
    EXPECT_EQ(stops, 0);
    EXPECT_EQ(Bytes(RunningFile()), before);
    EXPECT_EQ(StateOf(*_running).spins, playing.spins);
    // No half-finished copy may stay beside the player's save after a refusal.
    EXPECT_FALSE(fs::exists(RunningFile().string() + ".incoming"));
  }
}

}  // namespace
}  // namespace vornix
