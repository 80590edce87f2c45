/*
 * Runs the preferences store on real SQLite files in a temporary folder per test and checks what
 * reached the disk through a second connection. A change is readable from the store at once but
 * waits in memory until CommitFrame, Save or the destructor writes it, in one transaction with the
 * rows of attached tables. When a write fails, the changes keep waiting and the store reports why.
 * Damaged, newer, read-only and locked files are handed to the store to check that it moves them
 * aside or leaves them alone, and never overwrites them.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/store/SqlitePreferencesStore.h"
#include "platform/store/SqliteStatement.h"

namespace vornix {
namespace {

namespace fs = std::filesystem;

// A second connection to the same file, as an outside tool would open it.
class Reader {
 public:
  // SQLITE_OPEN_CREATE lets a test build a database the store has not seen yet. SQLite makes only
  // the file, so its folder must exist already.
  explicit Reader(const fs::path& file) {
    if (sqlite3_open_v2(file.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
      throw std::runtime_error("cannot open " + file.string());
  }
  // As the last connection to a WAL database closes, SQLite folds the log into the main file.
  // Tests that write through a temporary Reader and then compare bytes rely on that.
  ~Reader() { sqlite3_close_v2(_db); }

  // Gives one string per row with the columns joined by "=", so a row of a and 1 becomes "a=1" and
  // a table can be compared with a plain list.
  std::vector<std::string> Rows(const char* sql) const {
    std::vector<std::string> rows;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(_db, sql, -1, &statement, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(_db));
    while (sqlite3_step(statement) == SQLITE_ROW) {
      std::string row;
      for (int i = 0; i < sqlite3_column_count(statement); ++i) {
        // SQLite returns a null pointer for an SQL NULL, which std::string must not be built from.
        // The text is only valid until the next step, so it is copied into the row here.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
        row += (i ? "=" : "") + std::string(text ? text : "<null>");
      }
      rows.push_back(row);
    }
    sqlite3_finalize(statement);
    return rows;
  }

  // Without the ORDER BY, SQLite promises no row order and the list comparisons could fail by
  // chance.
  std::vector<std::string> Entries() const { return Rows("SELECT name, value FROM entries ORDER BY name"); }

  // Runs several statements separated by semicolons and stops at the first error. A BEGIN without
  // its COMMIT or ROLLBACK stays open on this connection after the call, which is how tests hold a
  // lock against the store.
  void Exec(const char* sql) {
    if (sqlite3_exec(_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(_db));
  }

 private:
  sqlite3* _db = nullptr;
};

class SqlitePreferencesStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info->name();
    // Names of parameterised tests contain a slash, as in IsKeptAndReported/Truncated, which would
    // otherwise add a folder level to the path.
    for (char& c : name)
      if (c == '/') c = '_';
    // The process id keeps test runs going on at the same time out of each other's folders.
    _folder = fs::temp_directory_path() / ("vornix-store-" + std::to_string(getpid()) + "-" + name);
    // A run that ended early may have left a folder of the same name behind, and its files would
    // change what the store finds.
    fs::remove_all(_folder);
    fs::create_directories(_folder);
  }
  // Runs after the locals of the test body are gone, so stores and readers have closed their
  // connections by then.
  void TearDown() override { fs::remove_all(_folder); }

  // SetUp does not make the "data" folder, so the store has to. A Reader can open this path only
  // once a store has been built on it.
  fs::path File() const { return _folder / "data" / "prefs.db"; }

  fs::path _folder;
};

TEST_F(SqlitePreferencesStoreTest, CreatesTheFolderAndItsTablesInWalMode) {
  {
    SqlitePreferencesStore store(File());
    EXPECT_TRUE(store.IsPersistent());
    store.SetString("a", "1");
    store.CommitFrame();
    Reader reader(File());
    EXPECT_EQ(reader.Rows("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
    EXPECT_EQ(reader.Rows("SELECT name FROM sqlite_master WHERE type = 'table'"),
              (std::vector<std::string>{"entries", "key_check"}));
    EXPECT_EQ(reader.Rows("PRAGMA user_version"), std::vector<std::string>{"1"});
    // cid, name, type, notnull, default, pk for each column.
    EXPECT_EQ(reader.Rows("PRAGMA table_info(entries)"),
              (std::vector<std::string>{"0=name=TEXT=1=<null>=1", "1=value=TEXT=1=<null>=0"}));
  }
  EXPECT_TRUE(fs::exists(File()));
}

TEST_F(SqlitePreferencesStoreTest, GetSeesChangesAtOnceBeforeAnyCommit) {
  SqlitePreferencesStore store(File());
  // A missing name reads as an empty string, the same as a stored empty value.
  EXPECT_EQ(store.GetString("missing"), "");
  store.SetString("a", "1");
  store.SetString("b", "2");
  store.SetString("a", "3");
  EXPECT_EQ(store.GetString("a"), "3");
  // The deleted value was still waiting to be written. It must vanish from reads now and leave no
  // row after the commit.
  store.DeleteKey("b");
  EXPECT_EQ(store.GetString("b"), "");
  EXPECT_TRUE(store.HasPendingChanges());

  store.CommitFrame();
  EXPECT_FALSE(store.HasPendingChanges());
  EXPECT_EQ(store.GetString("a"), "3");
  EXPECT_EQ(store.GetString("b"), "");
  EXPECT_EQ(Reader(File()).Entries(), std::vector<std::string>{"a=3"});
}

TEST_F(SqlitePreferencesStoreTest, ChangesOfAFrameReachTheFileTogetherAtCommit) {
  SqlitePreferencesStore store(File());
  store.SetString("old", "x");
  store.CommitFrame();
  Reader reader(File());

  store.SetString("Credit", "1200");
  store.SetString("Bet", "3");
  store.DeleteKey("old");
  // The two new values and the deletion are all still waiting, so the file shows the state of the
  // last commit.
  EXPECT_EQ(reader.Entries(), std::vector<std::string>{"old=x"});

  store.CommitFrame();
  EXPECT_EQ(reader.Entries(), (std::vector<std::string>{"Bet=3", "Credit=1200"}));
}

TEST_F(SqlitePreferencesStoreTest, DeleteAllClearsStoredAndPendingValues) {
  SqlitePreferencesStore store(File());
  store.SetString("a", "1");
  store.SetString("b", "2");
  store.CommitFrame();

  store.SetString("c", "3");
  // Has to cover both the committed a and b and the waiting c. The set of b that follows comes
  // after the wipe and must survive it.
  store.DeleteAll();
  EXPECT_EQ(store.GetString("a"), "");
  EXPECT_EQ(store.GetString("c"), "");
  store.SetString("b", "4");
  EXPECT_EQ(store.GetString("b"), "4");
  // The wipe waits for the commit like other changes, so the rows a and b are still in the file.
  EXPECT_EQ(Reader(File()).Entries().size(), 2u);

  store.CommitFrame();
  EXPECT_EQ(Reader(File()).Entries(), std::vector<std::string>{"b=4"});
}

TEST_F(SqlitePreferencesStoreTest, ValuesSurviveANewStoreOnTheSameFile) {
  {
    SqlitePreferencesStore store(File());
    store.SetString("committed", "1");
    store.CommitFrame();
    // Never committed by hand: the destructor writes it.
    store.SetString("pending", "2");
  }
  {
    // The first store is destroyed by now, so both values can only come from the file.
    SqlitePreferencesStore store(File());
    EXPECT_EQ(store.GetString("committed"), "1");
    EXPECT_EQ(store.GetString("pending"), "2");
    store.SetString("saved", "3");
    store.Save();
    EXPECT_FALSE(store.HasPendingChanges());
  }
  SqlitePreferencesStore store(File());
  EXPECT_EQ(store.GetString("saved"), "3");
}

// Names and values are bound, never spliced into SQL.
TEST_F(SqlitePreferencesStoreTest, StoresAnyTextLiterally) {
  // Quotes, wildcards and parameter markers would break or change a statement put together from
  // text. The other entries cover an empty value, non-ASCII text, control characters and long
  // strings.
  const std::vector<std::pair<std::string, std::string>> entries = {
      {"it's", "'); DROP TABLE entries; --"},
      {"\"quoted\" %_*", "?1 ?2 :name"},
      {"empty", ""},
      {"unicode \u00e9\u4e2d", "line\nbreak\ttab"},
      {std::string(2000, 'k'), std::string(100000, 'v')},
  };
  {
    SqlitePreferencesStore store(File());
    for (const auto& [name, value] : entries) store.SetString(name, value);
    store.CommitFrame();
  }
  // A new store has to read the values back from the file; the first one could have answered from
  // memory.
  SqlitePreferencesStore store(File());
  for (const auto& [name, value] : entries) EXPECT_EQ(store.GetString(name), value) << name.substr(0, 20);
  // The entry with the empty value must have a row too, or the count would be four.
  EXPECT_EQ(Reader(File()).Entries().size(), entries.size());
}

// Another writer holding the file: the commit gives up, keeps the changes
// visible and waiting, and the next frame's commit writes them.
TEST_F(SqlitePreferencesStoreTest, CommitBlockedByAnotherWriterIsRetriedNextFrame) {
  SqlitePreferencesStore store(File());
  store.SetString("a", "1");
  store.CommitFrame();

  Reader other(File());
  // BEGIN IMMEDIATE takes the write lock at once, without writing anything. In WAL mode others can
  // still read but not write.
  other.Exec("BEGIN IMMEDIATE");
  store.SetString("a", "2");
  store.SetString("b", "3");
  store.CommitFrame();
  EXPECT_TRUE(store.HasPendingChanges());
  EXPECT_EQ(store.GetString("a"), "2");
  other.Exec("ROLLBACK");
  // Neither of the blocked changes may have reached the file, not even one of them.
  EXPECT_EQ(other.Entries(), std::vector<std::string>{"a=1"});

  store.CommitFrame();
  EXPECT_FALSE(store.HasPendingChanges());
  EXPECT_EQ(other.Entries(), (std::vector<std::string>{"a=2", "b=3"}));
}

// Binary mode keeps the bytes unchanged for exact comparison. A file that cannot be opened gives
// an empty string.
std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The files in the folder whose names start with `prefix` (the moved-aside ones).
std::vector<fs::path> FilesStartingWith(const fs::path& folder, const std::string& prefix) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
  // A directory is listed in no particular order. Sorted, a moved database comes before its own
  // "-wal" file, because the shorter name is a prefix of the longer, so front() is the database.
  std::sort(found.begin(), found.end());
  return found;
}

// A store file of the game with one saved entry, closed and folded into its main file.
void MakeSavedStore(const fs::path& file) {
  // The store is destroyed on return, so callers can cut, delete or protect the file with no
  // connection open on it.
  SqlitePreferencesStore store(file);
  store.SetString("Credit", "4321");
  store.Save();
}

// What the store is expected to do with the file it finds. Fresh and Used leave it persistent;
// ReadOnly and Memory do not, and a regular file must then keep its exact bytes.
enum class Outcome {
  Fresh,     // moved aside whole; a fresh file is made and used
  ReadOnly,  // left alone; its values are read, changes stay in memory
  Memory,    // left alone; the store starts empty in memory
  Used,      // the file is used; tables it lacks are made
};

// One file state and what the store must make of it. The maker is a plain function pointer, so its
// lambda cannot capture anything and gets the path as an argument.
struct BadFileCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* what;
  void (*make)(const fs::path& file);
  Outcome outcome;
  const char* problem;  // part of Problem(); "" when there is none
  const char* credit;   // the saved value the store reads
};

void PrintTo(const BadFileCase& c, std::ostream* os) {
  *os << c.what;
}

// The base is already a Test, so the parameter comes in through WithParamInterface, and the folder
// handling of SetUp and TearDown is reused.
class BadStoreFile : public SqlitePreferencesStoreTest, public testing::WithParamInterface<BadFileCase> {
 protected:
  // Hides the base version and places the file directly in the folder SetUp made, so that a maker
  // can write it before any store exists.
  fs::path File() const { return _folder / "prefs.db"; }
};

// The player's file is never overwritten or thrown away, and the store says what it did.
TEST_P(BadStoreFile, IsKeptAndReported) {
  const BadFileCase& c = GetParam();
  c.make(File());
  // One case puts a folder at this path, which has no bytes to compare.
  const bool wasFile = fs::is_regular_file(File());
  const std::string before = wasFile ? Bytes(File()) : "";
  const fs::path journal = File().string() + "-wal";
  const std::string journalBefore = fs::exists(journal) ? Bytes(journal) : "";
  {
    // The scope ends before the files are examined, so whatever the destructor writes is checked
    // as well.
    SqlitePreferencesStore store(File());
    EXPECT_EQ(store.IsPersistent(), c.outcome == Outcome::Fresh || c.outcome == Outcome::Used);
    if (*c.problem)
      EXPECT_NE(store.Problem().find(c.problem), std::string::npos) << store.Problem();
    else
      EXPECT_EQ(store.Problem(), "");
    // Only the ReadOnly cases expect 4321. A file that was moved aside gives none of its values to
    // the fresh one.
    EXPECT_EQ(store.GetString("Credit"), c.credit);
    // Changes are seen for the rest of the run, wherever they are kept.
    store.SetString("Bet", "2");
    // For a read-only file or a store in memory this must not write to disk, yet the value stays
    // readable.
    store.CommitFrame();
    EXPECT_EQ(store.GetString("Bet"), "2");
  }
  const auto aside = FilesStartingWith(_folder, "prefs.db.damaged-");
  if (c.outcome == Outcome::Fresh) {
    // Stops the test here, since front() on an empty list is undefined.
    ASSERT_FALSE(aside.empty());
    // Comparing inside EXPECT_TRUE keeps binary contents out of the failure message, which
    // EXPECT_EQ would print.
    EXPECT_TRUE(Bytes(aside.front()) == before) << "the moved file must be the player's, byte for byte";
    // Its journal goes with it: left beside the fresh file, it would be replayed into it.
    if (!journalBefore.empty()) {
      EXPECT_TRUE(Bytes(aside.front().string() + "-wal") == journalBefore)
          << "the journal was not moved along";
    }
    EXPECT_EQ(Reader(File()).Entries(), std::vector<std::string>{"Bet=2"});
  } else {
    EXPECT_TRUE(aside.empty());
    if (c.outcome == Outcome::Used) {
      // The Used cases start from an empty or absent file, so the new value is the only row.
      EXPECT_EQ(Reader(File()).Entries(), std::vector<std::string>{"Bet=2"});
    } else if (wasFile) {
      EXPECT_TRUE(Bytes(File()) == before) << "the file was written";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadStoreFile,
    testing::Values(
        BadFileCase{"Truncated",
                    [](const fs::path& file) {
                      MakeSavedStore(file);
                      // Pages the header counts are gone.
                      fs::resize_file(file, fs::file_size(file) / 2);
                    },
                    Outcome::Fresh, "is not a readable preferences database; it was moved to", ""},
        BadFileCase{"CutInsideTheHeader",
                    [](const fs::path& file) {
                      MakeSavedStore(file);
                      // An SQLite header is 100 bytes long, so 60 bytes cannot hold all of it.
                      fs::resize_file(file, 60);
                    },
                    Outcome::Fresh, "is cut short; it was moved to", ""},
        BadFileCase{"OneByte", [](const fs::path& file) { std::ofstream(file) << "x"; }, Outcome::Fresh,
                    "is cut short; it was moved to", ""},
        // SQLite takes an empty file for a new database: that is a first launch only
        // where no game was ever saved.
        BadFileCase{"EmptyWhereAGameWasSaved",
                    [](const fs::path& file) {
                      MakeSavedStore(file);
                      // Saving leaves this file beside the database. It stays when the database is
                      // emptied, while the first-launch case below has an empty file and no such
                      // neighbour.
                      ASSERT_TRUE(fs::exists(file.string() + ".created"));
                      fs::resize_file(file, 0);
                    },
                    Outcome::Fresh, "is empty, though a game was saved in this folder; it was moved to", ""},
        BadFileCase{"EmptyAtTheFirstLaunch", [](const fs::path& file) { std::ofstream{file}; }, Outcome::Used,
                    "", ""},
        BadFileCase{"GoneWhereAGameWasSaved",
                    [](const fs::path& file) {
                      MakeSavedStore(file);
                      // Removes the database alone and leaves the ".created" file. Nothing is
                      // there to move aside, so the outcome is Used, yet the loss must still be
                      // reported.
                      fs::remove(file);
                    },
                    Outcome::Used, "is gone, though a game was saved in this folder; a new game was started",
                    ""},
        BadFileCase{
            "FromANewerVersion",
            [](const fs::path& file) {
              MakeSavedStore(file);
              // One above the version the store knows. The table itself is unchanged, so Credit
              // can still be read.
              Reader(file).Exec("PRAGMA user_version = 2");
            },
            Outcome::ReadOnly,
            "was saved by a newer version of the game (save version 2; this one knows up to 1) and is "
            "kept as it is; progress is not being saved",
            "4321"},
        BadFileCase{"RandomBytes",
                    [](const fs::path& file) {
                      std::string noise(8192, '\0');
                      std::uint32_t x = 12345;
                      // A fixed start value gives the same noise on each run. Unsigned arithmetic
                      // wraps at 2^32, and the top byte is taken because the low bits of such a
                      // generator repeat after short cycles.
                      for (char& c : noise) c = static_cast<char>((x = x * 1103515245 + 12345) >> 24);
                      std::ofstream(file, std::ios::binary) << noise;
                    },
                    Outcome::Fresh, "is not a readable preferences database", ""},
        BadFileCase{"WithItsJournal",
                    [](const fs::path& file) {
                      std::ofstream(file, std::ios::binary) << std::string(4096, 'z');
                      // Gives the test a journal whose bytes it can look for beside the moved
                      // file. The different fill letters keep the two files from being mistaken
                      // for each other.
                      std::ofstream(file.string() + "-wal", std::ios::binary) << std::string(100, 'w');
                    },
                    Outcome::Fresh, "moved to", ""},
        BadFileCase{"EntriesWithOtherColumns",
                    [](const fs::path& file) {
                      // Credit could be read from this table, but the extra column is enough to
                      // have the file moved aside.
                      Reader(file).Exec(
                          "CREATE TABLE entries(name TEXT PRIMARY KEY, value TEXT, owner TEXT);"
                          "INSERT INTO entries VALUES('Credit', '4321', 'me');");
                    },
                    Outcome::Fresh, "has an entries table of another shape", ""},
        BadFileCase{"EntriesWithAnotherKey",
                    [](const fs::path& file) {
                      // The column names match, but name is not a primary key, so nothing in the
                      // table stops two rows for one name.
                      Reader(file).Exec(
                          "CREATE TABLE entries(name TEXT, value TEXT);"
                          "INSERT INTO entries VALUES('Credit', '4321');");
                    },
                    Outcome::Fresh, "has an entries table of another shape", ""},
        BadFileCase{"AFolder", [](const fs::path& file) { fs::create_directories(file / "inside"); },
                    Outcome::Memory, "is not a file; progress is not being saved", ""},
        BadFileCase{"ReadOnly",
                    [](const fs::path& file) {
                      MakeSavedStore(file);
                      // Takes write permission away from everyone once the store has closed. The
                      // folder stays writable, so the file could be moved, but it must stay in
                      // place.
                      fs::permissions(file, fs::perms::owner_read | fs::perms::group_read);
                    },
                    Outcome::ReadOnly, "is read-only; progress is not being saved", "4321"},
        BadFileCase{"WithoutItsEntriesTable",
                    [](const fs::path& file) {
                      // A valid database that already holds a table is no first launch, so the
                      // missing entries table counts as damage, unlike with an empty file.
                      Reader(file).Exec("CREATE TABLE schedule(id INTEGER PRIMARY KEY, at TEXT);");
                    },
                    Outcome::Fresh, "has lost its entries table; it was moved to", ""}),
    [](const testing::TestParamInfo<BadFileCase>& info) { return std::string(info.param.what); });

// Leaves user_version at its default of 0 and makes no key_check table. The entries table has the
// current shape, key and NOT NULL included, so the file is not taken for damaged.
constexpr const char* kSaveWithoutVersion =
    "PRAGMA journal_mode=WAL; CREATE TABLE entries(name TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);"
    "INSERT INTO entries VALUES('Credit', '4321');";

// A save from before save versions (user_version 0, its entries only) is brought up to
// this version's tables with its first commit, and not before.
TEST_F(SqlitePreferencesStoreTest, OlderSaveIsBroughtUpToThisVersion) {
  const fs::path file = _folder / "prefs.db";
  Reader(file).Exec(kSaveWithoutVersion);
  {
    SqlitePreferencesStore store(file);
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(store.Problem(), "");
    EXPECT_EQ(store.GetString("Credit"), "4321");
    // Read while the store is open but has nothing to write: opening and reading must not start
    // the migration.
    EXPECT_EQ(Reader(file).Rows("PRAGMA user_version"), std::vector<std::string>{"0"});
    store.SetString("Bet", "2");
    store.CommitFrame();
  }
  Reader reader(file);
  EXPECT_EQ(reader.Rows("PRAGMA user_version"), std::vector<std::string>{"1"});
  EXPECT_EQ(reader.Rows("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"),
            (std::vector<std::string>{"entries", "key_check"}));
  EXPECT_EQ(reader.Entries(), (std::vector<std::string>{"Bet=2", "Credit=4321"}));
}

// The migration, part of the first commit, fails after its first step (the new
// table's name is taken by an index): the transaction takes the new version back and
// the file stays as it was, byte for byte.
TEST_F(SqlitePreferencesStoreTest, MigrationThatFailsLeavesTheOldSaveWhole) {
  const fs::path file = _folder / "prefs.db";
  // Indexes and tables share one set of names in SQLite, so this index makes the later creation of
  // the key_check table fail.
  Reader(file).Exec((std::string(kSaveWithoutVersion) + "CREATE INDEX key_check ON entries(value);").c_str());
  // The temporary Reader has closed, so the log is folded in and these bytes hold the whole save.
  const std::string before = Bytes(file);
  {
    SqlitePreferencesStore store(file);
    EXPECT_EQ(store.GetString("Credit"), "4321");
    store.SetString("Credit", "1");
    // The first write of this store, so the migration runs here, and its failure must stop the new
    // Credit value from being written too.
    store.Save();
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_NE(store.Problem().find("up to save version 1 (there is already an index named key_check)"),
              std::string::npos)
        << store.Problem();
    EXPECT_EQ(store.GetString("Credit"), "1");
  }
  // Compared after the store is destroyed, so a last write by the destructor would show up too.
  EXPECT_TRUE(Bytes(file) == before) << "the old save was written";
  EXPECT_EQ(Reader(file).Rows("PRAGMA user_version"), std::vector<std::string>{"0"});
}

TEST_F(SqlitePreferencesStoreTest, FolderThatIsAFileIsLeftAlone) {
  std::ofstream(_folder / "plain") << "x";
  // The parent of this path is an ordinary file, so no folder can be made there.
  SqlitePreferencesStore store(_folder / "plain" / "prefs.db");
  EXPECT_FALSE(store.IsPersistent());
  EXPECT_NE(store.Problem().find("cannot make the folder"), std::string::npos) << store.Problem();
  store.SetString("a", "1");
  store.Save();
  EXPECT_EQ(store.GetString("a"), "1");
  EXPECT_EQ(Bytes(_folder / "plain"), "x");
}

// Another program holding the file locked: the store waits a moment, then leaves the
// file alone for the run instead of replacing it.
TEST_F(SqlitePreferencesStoreTest, FileLockedByAnotherProgramIsNeverReplaced) {
  const fs::path file = _folder / "prefs.db";
  Reader other(file);
  other.Exec(
      "PRAGMA journal_mode=DELETE; CREATE TABLE entries(name TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);"
      "INSERT INTO entries VALUES('Credit', '4321');");
  // In DELETE journal mode an exclusive transaction shuts out readers too, while WAL would still
  // let the store read. The uncommitted 4322 marks the other program's work.
  other.Exec("BEGIN EXCLUSIVE; UPDATE entries SET value = '4322';");
  {
    SqlitePreferencesStore store(file);
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_NE(store.Problem().find("is locked by another program"), std::string::npos) << store.Problem();
    store.SetString("Credit", "1");
    store.Save();
  }
  other.Exec("COMMIT");
  // 4322 proves that the other program's commit went into the same file and that the store's value
  // of 1 did not.
  EXPECT_EQ(other.Entries(), std::vector<std::string>{"Credit=4322"});
  EXPECT_TRUE(FilesStartingWith(_folder, "prefs.db.damaged-").empty());
}

// A commit that fails says so until one succeeds; nothing waiting is lost meanwhile.
TEST_F(SqlitePreferencesStoreTest, FailingCommitIsReportedUntilOneSucceeds) {
  SqlitePreferencesStore store(File());
  Reader other(File());
  other.Exec("BEGIN IMMEDIATE");
  store.SetString("a", "1");
  store.CommitFrame();
  // A failed commit makes a store that opened normally report itself as not persistent, until a
  // later commit succeeds.
  EXPECT_FALSE(store.IsPersistent());
  EXPECT_NE(store.Problem().find("cannot save progress"), std::string::npos) << store.Problem();
  other.Exec("ROLLBACK");
  // Nothing is set again before this call; the value that was waiting is written.
  store.CommitFrame();
  EXPECT_TRUE(store.IsPersistent());
  EXPECT_EQ(store.Problem(), "");
  EXPECT_EQ(other.Entries(), std::vector<std::string>{"a=1"});
}

// The browser keeps the file on a file system without the shared memory a log needs,
// and copies it to lasting storage after each commit that wrote something.
TEST_F(SqlitePreferencesStoreTest, RollbackJournalTellsEachCommitThatWrote) {
  // The rollback journal shows up as "delete" when the journal mode is read back below.
  SqlitePreferencesStore store(File(), StoreJournal::Rollback);
  int committed = 0;
  store.OnCommitted([&] { ++committed; });
  store.CommitFrame();
  EXPECT_EQ(committed, 0) << "a frame without changes writes nothing";

  store.SetString("a", "1");
  store.CommitFrame();
  EXPECT_EQ(committed, 1);
  Reader other(File());
  EXPECT_EQ(other.Rows("PRAGMA journal_mode"), std::vector<std::string>{"delete"});
  EXPECT_EQ(other.Entries(), std::vector<std::string>{"a=1"});

  other.Exec("BEGIN IMMEDIATE");
  store.SetString("a", "2");
  store.CommitFrame();
  EXPECT_EQ(committed, 1) << "a failed commit is not told";
  other.Exec("ROLLBACK");
  store.CommitFrame();
  // The retry reports once, although the same change went through two commit attempts.
  EXPECT_EQ(committed, 2);
  EXPECT_EQ(other.Entries(), std::vector<std::string>{"a=2"});
}

TEST(SqlitePreferencesStoreInMemory, NeverTouchesAFileAndSaysWhy) {
  auto store = SqlitePreferencesStore::InMemory("no key");
  EXPECT_FALSE(store->IsPersistent());
  // The text given to InMemory comes back unchanged as the problem.
  EXPECT_EQ(store->Problem(), "no key");
  store->SetString("a", "1");
  store->Save();
  EXPECT_EQ(store->GetString("a"), "1");
}

// Another service's table in the same file: its rows wait like the store's values,
// and a write that fails is told so.
class ExtraTable : public StoreTable {
 public:
  // Rows stay here until Committed clears them, so a frame that failed is written again in full by
  // the next one.
  std::map<std::string, std::string> pending;
  bool isFailing = false;

  // The table has to exist before the insert can be prepared against it, and && skips the
  // preparation if creating it failed.
  bool Open(sqlite3* db) override {
    return ExecSql(db, "CREATE TABLE IF NOT EXISTS extra(k TEXT PRIMARY KEY, v TEXT)") &&
           _insert.Prepare(db, "INSERT OR REPLACE INTO extra(k, v) VALUES(?1, ?2)");
  }
  bool HasPendingChanges() const override { return !pending.empty(); }
  // Returning false makes the store roll back the whole transaction, entries included. INSERT OR
  // REPLACE lets the same key be written again in a later frame.
  bool WritePending() override {
    if (isFailing) return false;
    for (const auto& [k, v] : pending)
      if (!_insert.Bind(1, k) || !_insert.Bind(2, v) || !_insert.Run()) return false;
    return true;
  }
  // Clearing waits for this call because rows already inserted can still be rolled back if the
  // transaction fails later.
  void Committed() override { pending.clear(); }
  // A prepared statement belongs to its connection, so it is released before that connection goes
  // away.
  void Close() override { _insert.Finalize(); }

 private:
  SqliteStatement _insert;
};

TEST_F(SqlitePreferencesStoreTest, AttachedTableCommitsInTheSameTransactionAsTheEntries) {
  SqlitePreferencesStore store(File());
  // Shared ownership lets the test go on changing the table's rows after the store has attached
  // it.
  auto table = std::make_shared<ExtraTable>();
  ASSERT_TRUE(store.Attach(table));
  Reader reader(File());

  store.SetString("Credit", "900");
  table->pending["101"] = "hourly";
  EXPECT_TRUE(store.HasPendingChanges());
  // A failing table write takes the frame's entries back with it; both wait.
  table->isFailing = true;
  store.CommitFrame();
  // Credit is valid by itself, so only the rollback of the shared transaction can keep it out of
  // the file.
  EXPECT_TRUE(reader.Entries().empty());
  EXPECT_TRUE(reader.Rows("SELECT k, v FROM extra").empty());
  EXPECT_TRUE(store.HasPendingChanges());

  table->isFailing = false;
  store.CommitFrame();
  EXPECT_EQ(reader.Entries(), std::vector<std::string>{"Credit=900"});
  EXPECT_EQ(reader.Rows("SELECT k, v FROM extra"), std::vector<std::string>{"101=hourly"});
  EXPECT_FALSE(store.HasPendingChanges());

  // Only the table changed: it is still written at the frame's end.
  table->pending["102"] = "daily";
  // No entry has changed since the last commit, so the store has to ask the table whether there is
  // work to do.
  store.CommitFrame();
  EXPECT_EQ(reader.Rows("SELECT k FROM extra ORDER BY k"), (std::vector<std::string>{"101", "102"}));
}

}  // namespace
}  // namespace vornix
