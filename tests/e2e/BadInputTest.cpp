// The real program on bad settings, bad store files, a second copy on the same data
// folder and hostile command lines and scripts: each gives a clear message, and the
// player's saved progress is neither lost nor overwritten.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "game/SecurityPlayerPrefs.h"
#include "platform/culture/Culture.h"
#include "platform/store/SqlitePreferencesStore.h"
#include "tests/e2e/ProgramRun.h"

namespace {

namespace fs = std::filesystem;
using vornix::test::RunResult;

constexpr const char* kSpin = "click GameView/BG/Button Box/Spin Button\nframes 200 0.05\n";

std::string Slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class BadInput : public vornix::test::ProgramTest {
 protected:
  fs::path Data() const { return dir / "data"; }
  fs::path StoreFile() const { return Data() / "preferences.sqlite"; }

  // The program on the test's data folder; its dump, when the script asks for one.
  // `copy` names the script and dump files, so that two copies can run at once.
  // `wrap` goes before the command.
  RunResult Run(const std::string& args, const std::string& script, nlohmann::json* dump = nullptr,
                const std::string& copy = "", const std::string& wrap = "") {
    const fs::path out = dir / ("dump" + copy + ".json");
    fs::remove(out);
    auto run = vornix::test::Shell(wrap + "timeout 60 " + std::string(VORNIX_BINARY) +
                                   " --headless --seed 7 --data-dir " + Data().string() + " " + args +
                                   " --script " + WriteScript(script, out, copy).string());
    if (dump) {
      std::ifstream in(out);
      *dump = nlohmann::json::parse(in, nullptr, false);
    }
    return run;
  }
  fs::path WriteScript(const std::string& script, const fs::path& out, const std::string& copy = "") {
    auto file = dir / ("script" + copy + ".txt");
    std::ofstream(file) << "frames 2\n" << script << "dump " << out.string() << "\n";
    return file;
  }

  // One spin saved; returns the credit and spin count the game then shows.
  std::pair<long long, int> SaveProgress() {
    nlohmann::json dump;
    auto run = Run("", kSpin, &dump);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return {dump["state"]["_credit"].get<long long>(), dump["state"]["_spinCount"].get<int>()};
  }
  std::pair<long long, int> Progress(const nlohmann::json& dump) {
    return {dump["state"]["_credit"].get<long long>(), dump["state"]["_spinCount"].get<int>()};
  }
  // What a row holds for the run, as another program would: let go after it.
  sqlite3* _heldDb = nullptr;
  int _heldLock = -1;
  void LetGo() {
    if (_heldDb) sqlite3_close(_heldDb);
    if (_heldLock >= 0) ::close(_heldLock);
    _heldDb = nullptr;
    _heldLock = -1;
  }
  void TearDown() override {
    LetGo();
    ProgramTest::TearDown();
  }

  static const nlohmann::json* SaveWarning(const nlohmann::json& dump) {
    for (const auto& root : dump["tree"]["roots"])
      if (root["name"] == "CoverView")
        for (const auto& child : root["children"])
          if (child["name"] == "Save Warning") return &child;
    return nullptr;
  }
};

struct SettingsCase {
  const char* what;
  std::string file;     // the data folder's settings.json
  std::string message;  // on stderr
};

// A bad settings file never costs the player's progress and never stops the start.
TEST_F(BadInput, SettingsFilesAreReportedAndTheShippedValuesUsed) {
  const SettingsCase cases[] = {
      {"empty cipher phrase", R"({"preferences": {"cipherPhrase": ""}})",
       "\"preferences/cipherPhrase\" is empty or malformed"},
      {"null cipher phrase", R"({"preferences": {"cipherPhrase": null}})",
       "\"preferences/cipherPhrase\" must be a string, not null; the shipped value is used"},
      {"number cipher phrase", R"({"preferences": {"cipherPhrase": 5}})",
       "\"preferences/cipherPhrase\" must be a string, not a number"},
      // A phrase is checked like every setting, and a refused one never becomes a key.
      {"cipher phrase of 900 KB",
       std::string(R"({"preferences": {"cipherPhrase": ")") + std::string(900 * 1024, 'k') + "\"}}",
       "\"preferences/cipherPhrase\" is empty or malformed (a pass phrase is 1 to 1024 bytes of UTF-8 "
       "without "
       "U+0000)"},
      {"cipher phrase holding U+0000",
       R"({"preferences": {"cipherPhrase": "er1ussck571g2fc2w0juhhh\u0000n8v8js"}})",
       "\"preferences/cipherPhrase\" is empty or malformed"},
      {"section of the wrong type", R"({"preferences": "none"})",
       "\"preferences\" must be an object, not a string"},
      {"settings that are not JSON", "{\"preferences\": ", "settings.json is not JSON"},
      {"settings that are a list", "[1, 2]", "settings.json is not a JSON object"},
      {"settings nested too deep", "{\"a\": " + std::string(100, '[') + std::string(100, ']') + "}",
       "settings.json is nested deeper than 32 levels"},
      {"unknown sections of the wrong type", R"({"gameServices": 5, "ads": {"x": [1]}})", ""},
      {"reality check past a day", R"({"comfort": {"realityCheckMinutes": 5000}})",
       "settings: comfort.realityCheckMinutes must be a whole number of minutes from 0 (off) to 1440, not "
       "5000; "
       "the shipped value is used"},
      {"reduced motion as text", R"({"comfort": {"reducedMotion": "yes"}})",
       "\"comfort/reducedMotion\" must be true or false, not a string; the shipped value is used"},
      // A value out of range names the file it was set in, in plain numbers.
      {"ad fill out of range", R"({"ads": {"fill": {"banner": -3}}})",
       "settings: ads.fill.banner must be a number from 0 to 1; keeping 1 (set in " +
           (Data() / "settings.json").string() + ")"},
      {"permission that is no answer, with a terminal escape",
       R"({"notifications": {"permission": "maybe\u001b[31m"}})",
       "settings: notifications.permission must be granted, denied or ask, not 'maybe\\x1b[31m'; using "
       "granted "
       "(set in " +
           (Data() / "settings.json").string() + ")"},
  };
  auto saved = SaveProgress();
  for (const auto& c : cases) {
    std::ofstream(Data() / "settings.json") << c.file;
    nlohmann::json dump;
    auto run = Run("", kSpin, &dump);
    ASSERT_EQ(run.exitCode, 0) << c.what << "\n" << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << c.what << "\n" << run.output;
    EXPECT_EQ(Progress(dump).second, saved.second + 1) << c.what << ": the saved progress was not read";
    fs::remove(Data() / "settings.json");
    // The spin of this run was saved under the player's own key.
    nlohmann::json after;
    Run("", "", &after);
    EXPECT_EQ(Progress(after), Progress(dump)) << c.what;
    EXPECT_EQ(after["store"], (nlohmann::json{{"persistent", true}, {"error", ""}})) << c.what;
    saved = Progress(after);
  }
}

struct StoreCase {
  const char* what;
  std::function<void(const fs::path& store)> spoil;
  // Taken after the file was read for comparison: closing any descriptor of a file
  // drops this process's POSIX locks on it, SQLite's included.
  std::function<void(const fs::path& store)> hold;
  const char* message;
  int exitCode;
  bool isPersistent;            // a fresh file was made beside the moved one
  bool readsTheProgress;        // the saved values are still shown
  const char* notice = "";      // the line under the save warning
  bool twoCopies = false;       // two copies play at once, 5 and 4 spins
  bool readOnlyFolder = false;  // the data folder is on a read-only file system
};

// Runs a command with the folder mounted read-only in a namespace of its own; empty
// where the system does not allow that.
std::string ReadOnlyMountOf(const fs::path& folder) {
  static const bool canMount =
      vornix::test::Shell("unshare -rm sh -c 'mount --bind /tmp /tmp && mount -o remount,bind,ro /tmp'")
          .exitCode == 0;
  if (!canMount) return "";
  const std::string f = folder.string();
  return "unshare -rm sh -c 'mount --bind " + f + " " + f + " && mount -o remount,bind,ro " + f +
         " && exec \"$0\" \"$@\"' ";
}

// The game's lock file beside the store, gone so that something else can take its place.
fs::path LockIn(const fs::path& store) {
  fs::remove(store.parent_path() / "vornix.lock");
  return store.parent_path() / "vornix.lock";
}

// Runs SQL on the store file as another program would.
void Sql(const fs::path& store, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(store.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int code = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  EXPECT_EQ(code, SQLITE_OK) << (error ? error : "") << "\n" << sql;
  sqlite3_free(error);
  sqlite3_close(db);
}

// The player's own settings file beside the store.
void PlayerSettings(const fs::path& store, const std::string& json) {
  std::ofstream(store.parent_path() / "settings.json") << json;
}

// A phrase of the right form that is not the shipped one; it must never be printed.
constexpr const char* kOtherPhrase = "qq0otherphrase0nobody0ships0this0";

vornix::KeyMaterial ShippedKeys() {
  std::ifstream in(fs::path(VORNIX_RESOURCE_DIR) / "settings.json");
  return vornix::TryParseKeyMaterial(nlohmann::json::parse(in, nullptr, false))
      .value_or(vornix::KeyMaterial{});
}

// The store file as the game would write it, through the shipped key.
void WithShippedKey(const fs::path& store, const std::function<void(vornix::SecurityPlayerPrefs&)>& write) {
  vornix::SqlitePreferencesStore file(store);
  vornix::Culture culture("en_US");
  vornix::SecurityPlayerPrefs prefs(&file, ShippedKeys(), &culture);
  write(prefs);
  prefs.Save();
}

std::string EntryOf(const char* key) {
  return vornix::SecurityPlayerPrefs(nullptr, ShippedKeys(), nullptr).EntryName(key);
}

std::string Spins(int count) {
  std::string script;
  for (int i = 0; i < count; ++i) script += kSpin;
  return script;
}

// A store file the game cannot use is moved aside or left alone, never overwritten,
// and the window says that progress is not being saved while it is not. What another
// program holds (a lock on the file, the game's own lock on the folder) is let go after
// the run; the progress is then all there.
TEST_F(BadInput, StoreFilesTheGameCannotUseAreKept) {
  const StoreCase cases[] = {
      {"locked by another program", nullptr,
       [this](const fs::path& f) {
         ASSERT_EQ(sqlite3_open(f.c_str(), &_heldDb), SQLITE_OK);
         ASSERT_EQ(sqlite3_exec(_heldDb, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr,
                                nullptr),
                   SQLITE_OK);
       },
       "is locked by another program; progress is not being saved", 0, false, false},
      {"truncated", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 3); }, nullptr,
       "is not a readable preferences database; it was moved to", 0, true, false},
      {"random bytes",
       [](const fs::path& f) { std::ofstream(f, std::ios::binary) << std::string(5000, '\x9c'); }, nullptr,
       "is not a readable preferences database; it was moved to", 0, true, false},
      {"entries of another shape",
       [](const fs::path& f) {
         sqlite3* db = nullptr;
         sqlite3_open(f.c_str(), &db);
         sqlite3_exec(db, "ALTER TABLE entries ADD COLUMN owner TEXT", nullptr, nullptr, nullptr);
         sqlite3_close(db);
       },
       nullptr, "has an entries table of another shape; it was moved to", 0, true, false},
      {"read-only", [](const fs::path& f) { fs::permissions(f, fs::perms::owner_read); }, nullptr,
       "is read-only; progress is not being saved", 0, false, true},
      {"a folder",
       [](const fs::path& f) {
         fs::rename(f, f.string() + ".kept");
         fs::create_directories(f / "keep");
       },
       nullptr, "is not a file; progress is not being saved", 0, false, false},
      {"a second copy of the game", nullptr,
       [this](const fs::path&) {
         _heldLock = ::open((Data() / "vornix.lock").c_str(), O_RDWR | O_CREAT, 0644);
         ASSERT_EQ(::flock(_heldLock, LOCK_EX | LOCK_NB), 0);
       },
       "another copy of the game is using the data folder", 1, false, false},
      // Without the folder's lock a second copy could not tell: both only read.
      {"lock file that is a folder", [](const fs::path& f) { fs::create_directories(LockIn(f) / "keep"); },
       nullptr, "vornix.lock (Is a directory); progress is not being saved", 0, false, true,
       "The saved game is only read: its folder cannot be locked", true},
      {"lock file that is a dangling link",
       [](const fs::path& f) { fs::create_symlink(f.parent_path() / "gone", LockIn(f)); }, nullptr,
       "vornix.lock (Too many levels of symbolic links); progress is not being saved", 0, false, true,
       "The saved game is only read: its folder cannot be locked", true},
      {"lock file that is a FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(LockIn(f).c_str(), 0600), 0); },
       nullptr, "vornix.lock (it is not a plain file); progress is not being saved", 0, false, true,
       "The saved game is only read: its folder cannot be locked", true},
      // Key settings of the player's own that differ from the saved game's: the game
      // starts fresh in memory and the file waits for the settings to be put back.
      {"another cipher phrase in the player's settings",
       [](const fs::path& f) {
         PlayerSettings(f, std::string(R"({"preferences": {"cipherPhrase": ")") + kOtherPhrase + "\"}}");
       },
       nullptr, "differ from the ones the saved game was written with; the file is kept untouched", 0, false,
       false, "Saved progress was written with other settings; it is kept"},
      {"another key salt phrase",
       [](const fs::path& f) {
         PlayerSettings(f, std::string(R"({"preferences": {"keySaltPhrase": ")") + kOtherPhrase + "\"}}");
       },
       nullptr, "differ from the ones the saved game was written with; the file is kept untouched", 0, false,
       false, "Saved progress was written with other settings; it is kept"},
      {"another derivation salt",
       [](const fs::path& f) {
         PlayerSettings(f, R"({"preferences": {"derivationSalt": "0011223344556677"}})");
       },
       nullptr, "differ from the ones the saved game was written with; the file is kept untouched", 0, false,
       false, "Saved progress was written with other settings; it is kept"},
      {"a save from before the key check, under another cipher phrase",
       [](const fs::path& f) {
         Sql(f, "DROP TABLE key_check; PRAGMA user_version = 0;");
         PlayerSettings(f, std::string(R"({"preferences": {"cipherPhrase": ")") + kOtherPhrase + "\"}}");
       },
       nullptr, "differ from the ones the saved game was written with; the file is kept untouched", 0, false,
       false, "Saved progress was written with other settings; it is kept"},
      // What reads as missing is never overwritten in place: a copy is kept first.
      {"entries of garbage, a number and a swapped pair",
       [](const fs::path& f) {
         Sql(f, "UPDATE entries SET value = 'not an entry' WHERE name = '" + EntryOf("daily") +
                    "'; UPDATE entries SET value = 12345 WHERE name = '" + EntryOf("OpenCount") +
                    "'; UPDATE entries SET name = value, value = name WHERE name = '" + EntryOf("Bet") +
                    "';");
       },
       nullptr,
       "holds 3 entries that do not read back (damaged, or written by another program), read as "
       "their defaults; a copy of it was kept as",
       0, true, true},
      {"a negative credit",
       [](const fs::path& f) {
         WithShippedKey(f, [](vornix::SecurityPlayerPrefs& prefs) { prefs.SetLong("Credit", INT64_MIN); });
       },
       nullptr, "holds 1 entry that does not read back", 0, true, true},
      {"a damaged statistics row",
       [](const fs::path& f) { Sql(f, "UPDATE spin_statistics SET spins = 'many', won = -5"); }, nullptr,
       "has damaged all-time spin statistics (spins is not a whole number, won is negative), which "
       "count on from zero; a copy of it was kept as",
       0, true, true},
      {"an empty file where a game was saved", [](const fs::path& f) { fs::resize_file(f, 0); }, nullptr,
       "is empty, though a game was saved in this folder; it was moved to", 0, true, false},
      {"one byte", [](const fs::path& f) { fs::resize_file(f, 1); }, nullptr, "is cut short; it was moved to",
       0, true, false},
      {"without its entries table", [](const fs::path& f) { Sql(f, "DROP TABLE entries"); }, nullptr,
       "has lost its entries table; it was moved to", 0, true, false},
      {"from a newer version of the game", [](const fs::path& f) { Sql(f, "PRAGMA user_version = 9"); },
       nullptr,
       "was saved by a newer version of the game (save version 9; this one knows up to 1) and is kept as it "
       "is; progress is not being saved",
       0, false, true, "The saved game is from a newer version; it is kept as it is"},
      {"a data folder on a read-only file system", nullptr, nullptr,
       "vornix.lock (Read-only file system); progress is not being saved", 0, false, true,
       "The saved game is only read: its folder cannot be locked", false, true},
      // Another program writing: each frame tries once without waiting, and says so once.
      {"write-locked by another program", nullptr,
       [this](const fs::path& f) {
         ASSERT_EQ(sqlite3_open(f.c_str(), &_heldDb), SQLITE_OK);
         ASSERT_EQ(sqlite3_exec(_heldDb, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
       },
       "cannot save progress: database is locked", 0, false, true},
  };
  for (const auto& c : cases) {
    fs::remove_all(Data());
    const auto saved = SaveProgress();
    if (c.spoil) c.spoil(StoreFile());
    const std::string before = fs::is_regular_file(StoreFile()) ? Slurp(StoreFile()) : "";
    if (c.hold) c.hold(StoreFile());
    nlohmann::json dump;
    RunResult run;
    if (c.twoCopies) {
      auto other = std::async(std::launch::async, [this] {
        nlohmann::json otherDump;
        auto otherRun = Run("", Spins(4), &otherDump, "-other");
        return std::make_pair(otherRun, otherDump);
      });
      run = Run("", Spins(5), &dump);
      const auto [otherRun, otherDump] = other.get();
      ASSERT_EQ(otherRun.exitCode, 0) << c.what << "\n" << otherRun.output;
      EXPECT_NE(otherRun.output.find(c.message), std::string::npos) << c.what << "\n" << otherRun.output;
      EXPECT_EQ(Progress(otherDump).second, saved.second + 4) << c.what;
    } else if (c.readOnlyFolder) {
      const std::string mount = ReadOnlyMountOf(Data());
      if (mount.empty()) {
        std::cout << c.what << ": skipped, this system cannot mount a folder read-only\n";
        continue;
      }
      run = Run("", kSpin, &dump, "", mount);
    } else {
      run = Run("", kSpin, &dump);
    }
    LetGo();
    ASSERT_EQ(run.exitCode, c.exitCode) << c.what << "\n" << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << c.what << "\n" << run.output;
    EXPECT_EQ(run.output.find(kOtherPhrase), std::string::npos) << c.what << ": a key setting was printed";
    fs::remove(Data() / "settings.json");
    if (c.exitCode == 0) {
      EXPECT_GE(dump["state"]["_credit"].get<long long>(), 0) << c.what;
      EXPECT_EQ(dump["store"]["persistent"], c.isPersistent) << c.what;
      EXPECT_NE(dump["store"]["error"].get<std::string>().find(c.message), std::string::npos) << c.what;
      const auto* warning = SaveWarning(dump);
      if (c.isPersistent) {
        EXPECT_EQ(warning, nullptr) << c.what;
      } else {
        ASSERT_NE(warning, nullptr) << c.what;
        EXPECT_EQ((*warning)["text"]["text"], "Progress is not being saved");
        const auto lines = warning->value("children", nlohmann::json::array());
        EXPECT_EQ(lines.empty() ? "" : lines[0]["text"]["text"].get<std::string>(), c.notice) << c.what;
      }
      EXPECT_EQ(Progress(dump).second, c.readsTheProgress ? saved.second + (c.twoCopies ? 5 : 1) : 1)
          << c.what;
    }
    if (c.isPersistent) {
      // Moved aside whole, or copied before an entry was replaced.
      std::string kept;
      int copies = 0;
      for (const auto& entry : fs::directory_iterator(Data())) {
        const std::string name = entry.path().filename().string();
        if ((name.starts_with("preferences.sqlite.damaged-") ||
             name.starts_with("preferences.sqlite.kept-")) &&
            !name.ends_with("-wal") && !name.ends_with("-shm")) {
          kept = Slurp(entry.path());
          ++copies;
        }
      }
      EXPECT_EQ(copies, 1) << c.what;
      EXPECT_TRUE(kept == before) << c.what << ": the kept file is not the player's";
      continue;
    }
    // Left alone: unchanged, and once the cause is gone the saved progress is all there.
    if (fs::is_regular_file(StoreFile())) {
      EXPECT_TRUE(Slurp(StoreFile()) == before) << c.what << ": written";
    }
    if (fs::is_directory(StoreFile())) {
      fs::remove_all(StoreFile());
      fs::rename(StoreFile().string() + ".kept", StoreFile());
    }
    fs::permissions(StoreFile(), fs::perms::owner_read | fs::perms::owner_write);
    fs::remove_all(Data() / "vornix.lock");
    nlohmann::json after;
    ASSERT_EQ(Run("", "", &after).exitCode, 0) << c.what;
    EXPECT_EQ(Progress(after), saved) << c.what;
  }
}

struct CommandLineCase {
  const char* what;
  std::string args;
  std::string script;  // "" leaves the default script
  int exitCode;
  std::string message;
};

TEST_F(BadInput, CommandLinesAndScriptsFailWithOneClearLine) {
  fs::create_directories(Data());
  std::ofstream(dir / "plain-file") << "x";
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  {
    std::ofstream longLine(dir / "long-line.txt");
    longLine << "frames 1 " << std::string(10 * 1024 * 1024, '1') << "\n";
  }
  std::ofstream(dir / "wide-line.txt") << "frames 1 " << std::string(5000, ' ') << "\n";
  std::ofstream(dir / "bom.txt") << "\xef\xbb\xbf"
                                 << "frames 1\n";
  std::ofstream(dir / "escape.txt") << "frames 1\nfr\x1b[2Jame\xff 1\n";
  std::ofstream(dir / "shot.txt") << "screenshot " << (dir / "missing" / "shot.png").string() << "\n";
  std::ofstream(dir / "full.txt") << "dump /dev/full\n";
  fs::create_symlink("/dev/full", dir / "device-link.png");
  std::ofstream(dir / "shot-link.txt") << "screenshot " << (dir / "device-link.png").string() << "\n";
  const std::string d = dir.string() + "/";
  const CommandLineCase cases[] = {
      {"month 13, day 45", "--now 2026-13-45T99:99:99Z", "", 2, "--now must be a UTC time like"},
      {"February 30th", "--now 2027-02-30T10:00:00Z", "", 2, "--now must be a UTC time like"},
      {"the year 2300", "--now 2300-01-01T00:00:00Z", "", 2, "--now must lie in the years 1970 to 2200"},
      {"the year 1969", "--now 1969-12-31T23:59:59Z", "", 2, "--now must lie in the years 1970 to 2200"},
      {"negative seed", "--seed -1", "", 2, "--seed must be a whole number from 0 to 18446744073709551615"},
      {"seed past 64 bits", "--seed 18446744073709551616", "", 2, "--seed must be a whole number"},
      {"data folder that is a file", "--data-dir " + d + "plain-file", "", 2,
       "--data-dir must be a folder, not '" + d + "plain-file'"},
      {"empty data folder", "--data-dir ''", "", 2, "--data-dir must name a folder, not be empty"},
      // An empty value never quietly means the default.
      {"empty clock", "--now ''", "", 2, "vornix: --now must not be empty"},
      {"empty seed", "--seed ''", "", 2, "vornix: --seed must not be empty"},
      {"empty device", "--device ''", "", 2, "vornix: --device must not be empty"},
      {"empty safe area", "--safe-area ''", "", 2, "vornix: --safe-area must not be empty"},
      {"empty locale", "--locale ''", "", 2, "vornix: --locale must not be empty"},
      {"empty language", "--language ''", "", 2, "vornix: --language must not be empty"},
      {"unknown option", "--fly", "", 2, "vornix: The following argument was not expected: --fly"},
      {"option without its value", "--locale", "", 2, "vornix: --locale: 1 required TEXT missing"},
      {"script that is /dev/zero", "", "/dev/zero", 1,
       "cannot read script /dev/zero: it is not a regular file"},
      {"script that is a FIFO", "", d + "fifo", 1, "fifo: it is not a regular file"},
      {"script with a 10 MB line", "", d + "long-line.txt", 1, "long-line.txt: it is larger than 4 MB"},
      {"script line too long", "", d + "wide-line.txt", 1,
       "wide-line.txt:1: line is longer than 4096 bytes: 'frames 1"},
      {"control bytes shown escaped", "", d + "escape.txt", 1, ":2: unknown command 'fr\\x1b[2Jame\\xff'"},
      {"screenshot that cannot be written", "", d + "shot.txt", 1,
       ":1: screenshot: cannot write " + d + "missing/shot.png (No such file or directory)"},
      // A device or a link is no file a script writes.
      {"dump to a full disk", "", d + "full.txt", 1, ":1: dump: refused /dev/full: it is not a plain file"},
      {"screenshot through a link to a full device", "", d + "shot-link.txt", 1,
       "device-link.png: it is a symbolic link"},
      {"safe area past the screen's edge", "--device 1080x1920 --safe-area 0,0,1080,1921", "", 2,
       "--safe-area must lie within the 1080x1920 screen, not '0,0,1080,1921'"},
      {"safe area past the headless screen", "--safe-area 5000,5000,10,10", "", 2,
       "--safe-area must lie within the 1080x1920 screen"},
      {"byte-order mark", "", d + "bom.txt", 0, ""},
  };
  for (const auto& c : cases) {
    const std::string script =
        c.script.empty() ? (WriteScript("frames 1\n", dir / "dump.json")).string() : c.script;
    const std::string dataDir =
        c.args.find("--data-dir") == std::string::npos ? " --data-dir " + Data().string() : "";
    std::string command = "timeout 60 ";
    command += VORNIX_BINARY;
    command += " --headless" + dataDir;
    command += " --script " + script;
    command += " " + c.args;
    auto run = vornix::test::Shell(command);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.what << "\n" << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << c.what << "\n" << run.output;
    if (c.exitCode == 2) {
      EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << c.what << "\n" << run.output;
    }
  }
  // A screenshot cut short removes only a file of its own, never what the name led to.
  EXPECT_TRUE(fs::is_symlink(dir / "device-link.png"));
}

}  // namespace
