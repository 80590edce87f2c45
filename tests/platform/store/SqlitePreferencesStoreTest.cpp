#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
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
  explicit Reader(const fs::path& file) {
    if (sqlite3_open_v2(file.c_str(), &_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
      throw std::runtime_error("cannot open " + file.string());
  }
  ~Reader() { sqlite3_close_v2(_db); }

  std::vector<std::string> Rows(const char* sql) const {
    std::vector<std::string> rows;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(_db, sql, -1, &statement, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(_db));
    while (sqlite3_step(statement) == SQLITE_ROW) {
      std::string row;
      for (int i = 0; i < sqlite3_column_count(statement); ++i) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
        row += (i ? "=" : "") + std::string(text ? text : "<null>");
      }
      rows.push_back(row);
    }
    sqlite3_finalize(statement);
    return rows;
  }

  std::vector<std::string> Entries() const { return Rows("SELECT name, value FROM entries ORDER BY name"); }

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
    for (char& c : name)
      if (c == '/') c = '_';
    _folder = fs::temp_directory_path() / ("vornix-store-" + std::to_string(getpid()) + "-" + name);
    fs::remove_all(_folder);
    fs::create_directories(_folder);
  }
  void TearDown() override { fs::remove_all(_folder); }

  fs::path File() const { return _folder / "data" / "prefs.db"; }

  fs::path _folder;
};

TEST_F(SqlitePreferencesStoreTest, CreatesTheFolderAndOneEntriesTableInWalMode) {
  {
    SqlitePreferencesStore store(File());
    EXPECT_TRUE(store.IsPersistent());
    store.SetString("a", "1");
    store.CommitFrame();
    Reader reader(File());
    EXPECT_EQ(reader.Rows("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
    EXPECT_EQ(reader.Rows("SELECT name FROM sqlite_master WHERE type = 'table'"),
              std::vector<std::string>{"entries"});
    // cid, name, type, notnull, default, pk for each column.
    EXPECT_EQ(reader.Rows("PRAGMA table_info(entries)"),
              (std::vector<std::string>{"0=name=TEXT=1=<null>=1", "1=value=TEXT=1=<null>=0"}));
  }
  EXPECT_TRUE(fs::exists(File()));
}

TEST_F(SqlitePreferencesStoreTest, GetSeesChangesAtOnceBeforeAnyCommit) {
  SqlitePreferencesStore store(File());
  EXPECT_EQ(store.GetString("missing"), "");
  store.SetString("a", "1");
  store.SetString("b", "2");
  store.SetString("a", "3");
  EXPECT_EQ(store.GetString("a"), "3");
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
  store.DeleteAll();
  EXPECT_EQ(store.GetString("a"), "");
  EXPECT_EQ(store.GetString("c"), "");
  store.SetString("b", "4");
  EXPECT_EQ(store.GetString("b"), "4");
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
  SqlitePreferencesStore store(File());
  for (const auto& [name, value] : entries) EXPECT_EQ(store.GetString(name), value) << name.substr(0, 20);
  EXPECT_EQ(Reader(File()).Entries().size(), entries.size());
}

// Another writer holding the file: the commit gives up, keeps the changes
// visible and waiting, and the next frame's commit writes them.
TEST_F(SqlitePreferencesStoreTest, CommitBlockedByAnotherWriterIsRetriedNextFrame) {
  SqlitePreferencesStore store(File());
  store.SetString("a", "1");
  store.CommitFrame();

  Reader other(File());
  other.Exec("BEGIN IMMEDIATE");
  store.SetString("a", "2");
  store.SetString("b", "3");
  store.CommitFrame();
  EXPECT_TRUE(store.HasPendingChanges());
  EXPECT_EQ(store.GetString("a"), "2");
  other.Exec("ROLLBACK");
  EXPECT_EQ(other.Entries(), std::vector<std::string>{"a=1"});

  store.CommitFrame();
  EXPECT_FALSE(store.HasPendingChanges());
  EXPECT_EQ(other.Entries(), (std::vector<std::string>{"a=2", "b=3"}));
}

struct UnusableCase {
  const char* what;
  // Makes the unusable location inside the test folder and returns the file path.
  fs::path (*make)(const fs::path& folder);
};

void PrintTo(const UnusableCase& c, std::ostream* os) {
  *os << c.what;
}

class UnusableLocation : public SqlitePreferencesStoreTest,
                         public testing::WithParamInterface<UnusableCase> {};

// No crash and no damage: the store keeps its values in memory for the run.
TEST_P(UnusableLocation, FallsBackToMemoryAndLeavesTheDiskAlone) {
  const fs::path file = GetParam().make(_folder);
  const auto sizeOnDisk = [&file] { return fs::is_regular_file(file) ? fs::file_size(file) : 0; };
  const auto before = sizeOnDisk();
  {
    SqlitePreferencesStore store(file);
    EXPECT_FALSE(store.IsPersistent());
    store.SetString("a", "1");
    store.CommitFrame();
    EXPECT_EQ(store.GetString("a"), "1");
    store.DeleteKey("a");
    store.Save();
    EXPECT_EQ(store.GetString("a"), "");
    store.SetString("b", "2");
  }
  EXPECT_EQ(sizeOnDisk(), before);
  EXPECT_FALSE(fs::exists(file.string() + "-wal"));
}

INSTANTIATE_TEST_SUITE_P(Locations, UnusableLocation,
                         testing::Values(UnusableCase{"FolderIsAFile",
                                                      [](const fs::path& folder) {
                                                        std::ofstream(folder / "plain-file") << "x";
                                                        return folder / "plain-file" / "prefs.db";
                                                      }},
                                         UnusableCase{"FileIsAFolder",
                                                      [](const fs::path& folder) {
                                                        fs::create_directories(folder / "prefs.db");
                                                        return folder / "prefs.db";
                                                      }},
                                         UnusableCase{"FileIsNotADatabase",
                                                      [](const fs::path& folder) {
                                                        std::ofstream(folder / "prefs.db")
                                                            << std::string(4096, 'z');
                                                        return folder / "prefs.db";
                                                      }}),
                         [](const testing::TestParamInfo<UnusableCase>& info) {
                           return std::string(info.param.what);
                         });

// Another service's table in the same file: its rows wait like the store's values,
// and a write that fails is told so.
class ExtraTable : public StoreTable {
 public:
  std::map<std::string, std::string> pending;
  bool isFailing = false;

  bool Open(sqlite3* db) override {
    return ExecSql(db, "CREATE TABLE IF NOT EXISTS extra(k TEXT PRIMARY KEY, v TEXT)") &&
           _insert.Prepare(db, "INSERT OR REPLACE INTO extra(k, v) VALUES(?1, ?2)");
  }
  bool HasPendingChanges() const override { return !pending.empty(); }
  bool WritePending() override {
    if (isFailing) return false;
    for (const auto& [k, v] : pending)
      if (!_insert.Bind(1, k) || !_insert.Bind(2, v) || !_insert.Run()) return false;
    return true;
  }
  void Committed() override { pending.clear(); }
  void Close() override { _insert.Finalize(); }

 private:
  SqliteStatement _insert;
};

TEST_F(SqlitePreferencesStoreTest, AttachedTableCommitsInTheSameTransactionAsTheEntries) {
  SqlitePreferencesStore store(File());
  auto table = std::make_shared<ExtraTable>();
  ASSERT_TRUE(store.Attach(table));
  Reader reader(File());

  store.SetString("Credit", "900");
  table->pending["101"] = "hourly";
  EXPECT_TRUE(store.HasPendingChanges());
  // A failing table write takes the frame's entries back with it; both wait.
  table->isFailing = true;
  store.CommitFrame();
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
  store.CommitFrame();
  EXPECT_EQ(reader.Rows("SELECT k FROM extra ORDER BY k"), (std::vector<std::string>{"101", "102"}));
}

}  // namespace
}  // namespace vornix
