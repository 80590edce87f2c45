#include "platform/store/SqlitePreferencesStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <ctime>
#include <system_error>
#include <vector>

#include "platform/store/SqliteStatement.h"

namespace vornix {

namespace {

namespace fs = std::filesystem;

// A commit never waits for another writer of the same file: it tries once and
// leaves the changes for the next frame. Start-up waits a moment for a file another
// program holds locked.
constexpr int CommitBusyTimeoutMs = 0;
constexpr int OpenBusyTimeoutMs = 2000;

constexpr const char* kCreateEntries =
    "CREATE TABLE IF NOT EXISTS entries(name TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)";
constexpr const char* kCreateKeyCheck =
    "CREATE TABLE IF NOT EXISTS key_check(id INTEGER PRIMARY KEY CHECK (id = 1), value TEXT NOT NULL)";

// Smaller than SQLite's smallest page: no database at all, unless a journal beside
// it holds the pages.
constexpr std::uintmax_t kSmallestDatabase = 512;

bool BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  if (text.size() > static_cast<std::size_t>(INT_MAX)) return false;
  // A null pointer would bind SQL NULL, which the NOT NULL column refuses.
  const char* data = text.data() ? text.data() : "";
  return sqlite3_bind_text(statement, index, data, static_cast<int>(text.size()), SQLITE_TRANSIENT) ==
         SQLITE_OK;
}

bool IsBusy(int code) {
  return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED;
}
bool IsDamaged(int code) {
  return (code & 0xff) == SQLITE_NOTADB || (code & 0xff) == SQLITE_CORRUPT;
}

// Runs a query to its end; the rows' first columns go to `rows` when given.
int Query(sqlite3* db, const char* sql, std::vector<std::string>* rows = nullptr) {
  sqlite3_stmt* statement = nullptr;
  int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  while (code == SQLITE_OK || code == SQLITE_ROW) {
    code = sqlite3_step(statement);
    if (code == SQLITE_ROW && rows) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      rows->push_back(text ? text : "");
    }
  }
  sqlite3_finalize(statement);
  return code == SQLITE_DONE ? SQLITE_OK : code;
}

// "20261223T134502Z", for the name of a file moved aside.
std::string TimestampNow() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

// "<file>.<what>-<time>", with "-n" added while that name is taken.
std::string FreeNameBeside(const fs::path& file, const char* what) {
  const std::string stem = file.string() + "." + what + "-" + TimestampNow();
  std::string target = stem;
  std::error_code ec;
  for (int n = 1; fs::exists(fs::symlink_status(target, ec)) && n < 1000; ++n)
    target = stem + "-" + std::to_string(n);
  return target;
}

// Renames the file and its journal files to "<file>.damaged-<time>[-n]"; the name
// of the moved main file, or "" when it could not be moved.
std::string MoveAside(const fs::path& file) {
  const std::string target = FreeNameBeside(file, "damaged");
  std::error_code ec;
  fs::rename(file, target, ec);
  if (ec) return "";
  // A journal left beside a fresh file would be replayed into it.
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    const fs::path journal = file.string() + suffix;
    if (fs::exists(fs::symlink_status(journal, ec))) fs::rename(journal, target + suffix, ec);
  }
  return target;
}

bool HasJournal(const fs::path& file) {
  std::error_code ec;
  for (const char* suffix : {"-wal", "-journal"}) {
    const auto size = fs::file_size(file.string() + suffix, ec);
    if (!ec && size > 0) return true;
  }
  return false;
}

// Copies the file and its log, byte for byte, to "<file>.kept-<time>[-n]"; the copy's
// name, or "" when it could not be made.
std::string CopyAside(const fs::path& file) {
  const std::string target = FreeNameBeside(file, "kept");
  std::error_code ec;
  if (!fs::copy_file(file, target, ec) || ec) return "";
  const fs::path log = file.string() + "-wal";
  if (fs::is_regular_file(fs::symlink_status(log, ec))) fs::copy_file(log, target + "-wal", ec);
  return target;
}

// A file without any write permission was made read-only on purpose: that is kept
// even by a process (root) that could write it anyway.
// SQLite's reason, with the system's where there is one: "disk I/O error: No space
// left on device" says what to do where "disk I/O error" alone does not.
std::string Reason(sqlite3* db, int code) {
  std::string reason = sqlite3_errstr(code);
  if (const int system = db ? sqlite3_system_errno(db) : 0; system != 0)
    reason += ": " + std::system_category().message(system);
  return reason;
}

bool IsWritable(const fs::path& file) {
  struct stat info {};
  return ::stat(file.c_str(), &info) == 0 && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 &&
         ::access(file.c_str(), W_OK) == 0 && ::access(file.parent_path().c_str(), W_OK | X_OK) == 0;
}

}  // namespace

SqlitePreferencesStore::SqlitePreferencesStore(const std::filesystem::path& file, StoreJournal journal,
                                               std::string readOnlyReason)
    : _journal(journal) {
  std::error_code error;
  // An absolute path can never read as ":memory:" or a "file:" URI.
  const fs::path location = fs::absolute(file, error);
  if (!readOnlyReason.empty() && !error) {
    OpenForReading(location, readOnlyReason);
  } else {
    if (!error && location.has_parent_path()) fs::create_directories(location.parent_path(), error);
    if (error)
      _openProblem = "cannot make the folder of " + file.string() + " (" + error.message() +
                     "); progress is not being saved";
    else
      OpenFile(location);
  }
  if (!_db) {
    _isPersistent = false;
    sqlite3_open_v2(":memory:", &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (!Prepare()) Close();
  }
}

std::unique_ptr<SqlitePreferencesStore> SqlitePreferencesStore::InMemory(std::string problem) {
  std::unique_ptr<SqlitePreferencesStore> store(new SqlitePreferencesStore(InMemoryTag{}));
  store->_openProblem = std::move(problem);
  sqlite3_open_v2(":memory:", &store->_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (!store->Prepare()) store->Close();
  return store;
}

SqlitePreferencesStore::~SqlitePreferencesStore() {
  Commit();
  Close();
}

void SqlitePreferencesStore::OpenFile(const fs::path& location) {
  const std::string name = location.string();
  _file = location;
  _markerFile = name + ".created";
  std::error_code ec;
  const auto status = fs::symlink_status(location, ec);
  const bool exists = fs::exists(status);
  const bool heldAGame = fs::exists(fs::symlink_status(_markerFile, ec));
  _hasMarker = heldAGame;
  if (exists && !fs::is_regular_file(status)) {
    _openProblem = name + " is not a file; progress is not being saved";
    return;
  }
  if (exists && !IsWritable(location)) {
    // The player's values are still shown; nothing is written back.
    _openProblem = name + " is read-only; progress is not being saved";
    if (!OpenReadOnlyCopy(location))
      _openProblem = name + " is read-only and cannot be read; progress is not being saved";
    return;
  }
  // SQLite takes an empty file for a new database; one that held a game is kept.
  const std::uintmax_t size = exists ? fs::file_size(location, ec) : 0;
  FileState state = FileState::Damaged;
  if (exists && size < kSmallestDatabase && (size > 0 || heldAGame) && !HasJournal(location)) {
    _openProblem = size == 0 ? "is empty, though a game was saved in this folder" : "is cut short";
  } else {
    if (!exists && heldAGame)
      _missingProblem = name + " is gone, though a game was saved in this folder; a new game was started";
    state = OpenAndInspect(location);
  }
  switch (state) {
    case FileState::Usable:
      _isPersistent = true;
      _openProblem = _missingProblem;
      return;
    case FileState::Locked:
      _openProblem = name + " is locked by another program; progress is not being saved";
      return;
    case FileState::Unusable:
      // What can still be read shows; nothing is written.
      if (exists) OpenReadOnlyCopy(location);
      _openProblem += "; progress is not being saved";
      return;
    case FileState::Newer:
      _notice = "The saved game is from a newer version; it is kept as it is";
      if (!OpenReadOnlyCopy(location)) _openProblem += ", and cannot be read";
      _openProblem += "; progress is not being saved";
      return;
    case FileState::Damaged:
      break;
  }
  const std::string why = _openProblem;
  const std::string movedTo = MoveAside(location);
  if (movedTo.empty()) {
    _openProblem = name + " " + why + " and cannot be moved aside; progress is not being saved";
    return;
  }
  _openProblem = name + " " + why + "; it was moved to " + movedTo + " and a fresh one was made";
  if (OpenAndInspect(location) == FileState::Usable)
    _isPersistent = true;
  else
    _openProblem += ", which cannot be opened either; progress is not being saved";
}

void SqlitePreferencesStore::OpenForReading(const fs::path& location, const std::string& reason) {
  _openProblem = reason + "; progress is not being saved";
  _notice = "The saved game is only read: its folder cannot be locked";
  std::error_code ec;
  if (fs::is_regular_file(fs::symlink_status(location, ec)) && !OpenReadOnlyCopy(location))
    _openProblem = reason + ", and " + location.string() + " cannot be read; progress is not being saved";
}

SqlitePreferencesStore::FileState SqlitePreferencesStore::OpenAndInspect(const fs::path& location) {
  Close();
  int code = sqlite3_open_v2(location.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (code != SQLITE_OK) {
    _openProblem = "cannot open " + location.string() + " (" + Reason(_db, code) + ")";
    Close();
    return FileState::Unusable;
  }
  sqlite3_extended_result_codes(_db, 1);
  // Looking must not write: no checkpoint into a file that may yet be moved aside.
  sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_busy_timeout(_db, OpenBusyTimeoutMs);
  std::vector<std::string> check, columns, tables, version;
  code = Query(_db, "PRAGMA quick_check", &check);
  if (code == SQLITE_OK)
    code = Query(_db, "SELECT name FROM pragma_table_info('entries') ORDER BY cid", &columns);
  if (code == SQLITE_OK) code = Query(_db, "SELECT name FROM sqlite_schema WHERE type = 'table'", &tables);
  if (code == SQLITE_OK) code = Query(_db, "PRAGMA user_version", &version);
  const long savedVersion = version.empty() ? 0 : std::strtol(version.front().c_str(), nullptr, 10);
  FileState state = FileState::Usable;
  if (IsBusy(code)) {
    state = FileState::Locked;
  } else if (IsDamaged(code) || (code == SQLITE_OK && check != std::vector<std::string>{"ok"})) {
    _openProblem = "is not a readable preferences database";
    state = FileState::Damaged;
  } else if (code != SQLITE_OK) {
    _openProblem = "cannot read " + location.string() + " (" + Reason(_db, code) + ")";
    state = FileState::Unusable;
  } else if (savedVersion > kSaveVersion) {
    _openProblem = location.string() + " was saved by a newer version of the game (save version " +
                   std::to_string(savedVersion) + "; this one knows up to " + std::to_string(kSaveVersion) +
                   ") and is kept as it is";
    state = FileState::Newer;
  } else if (!tables.empty() && columns.empty()) {
    // Every file the game made has its entries: without them the rest is kept whole.
    _openProblem = "has lost its entries table";
    state = FileState::Damaged;
  } else if (!columns.empty() && columns != std::vector<std::string>{"name", "value"}) {
    _openProblem = "has an entries table of another shape";
    state = FileState::Damaged;
  }
  // The statements need name as the key: an entries table with the right columns but
  // another key is another shape too. Checked before anything is written.
  if (state == FileState::Usable && !columns.empty() && !Prepare()) {
    _openProblem = "has an entries table of another shape";
    state = FileState::Damaged;
  }
  if (state == FileState::Usable) {
    // The first writes: the journal mode, and the tables when the file is new. A file
    // of an earlier save format is brought up to this one inside its first commit, so
    // that a run that never writes (another key, say) leaves it as it was. In WAL mode
    // NORMAL syncs at checkpoints, not at every commit: a frame never waits for the
    // disk, a killed program keeps every commit, and a power cut can cost the last
    // moments but never the file. A rollback journal keeps SQLite's full syncs.
    _needsMigration = savedVersion < kSaveVersion;
    std::string migrationError;
    if (tables.empty()) {
      code = Migrate(migrationError);
      _needsMigration = false;
    }
    if (code == SQLITE_OK && _journal == StoreJournal::Wal) {
      code = Query(_db, "PRAGMA journal_mode=WAL");
      if (code == SQLITE_OK) code = Query(_db, "PRAGMA synchronous=NORMAL");
    } else if (code == SQLITE_OK) {
      code = Query(_db, "PRAGMA journal_mode=DELETE");
    }
    if (IsBusy(code)) {
      state = FileState::Locked;
    } else if (!migrationError.empty()) {
      _openProblem = "cannot bring " + location.string() + " up to save version " +
                     std::to_string(kSaveVersion) + " (" + migrationError + "); it is kept as it was";
      state = FileState::Unusable;
    } else if (code != SQLITE_OK) {
      _openProblem = "cannot write " + location.string() + " (" + Reason(_db, code) + ")";
      state = FileState::Unusable;
    } else if (columns.empty() && !Prepare()) {
      _openProblem = "cannot use " + location.string() + " (" + sqlite3_errmsg(_db) + ")";
      state = FileState::Unusable;
    }
  }
  if (state != FileState::Usable) {
    Close();
    return state;
  }
  sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  sqlite3_busy_timeout(_db, CommitBusyTimeoutMs);
  return state;
}

// A new file gets this version's tables in a transaction of their own.
int SqlitePreferencesStore::Migrate(std::string& error) {
  int code = Query(_db, "BEGIN IMMEDIATE");
  if (code != SQLITE_OK) return code;
  code = MigrationSteps();
  if (code == SQLITE_OK) code = Query(_db, "COMMIT");
  if (code != SQLITE_OK && !IsBusy(code)) error = sqlite3_errmsg(_db);
  if (code != SQLITE_OK && !sqlite3_get_autocommit(_db)) Query(_db, "ROLLBACK");
  return code;
}

// From any earlier save format to this one's, inside an open transaction, so that a
// kill or a failure on the way leaves the old file whole. Version 1 added key_check.
int SqlitePreferencesStore::MigrationSteps() {
  const std::string setVersion = "PRAGMA user_version = " + std::to_string(kSaveVersion);
  int code = SQLITE_OK;
  for (const char* step : {setVersion.c_str(), kCreateEntries, kCreateKeyCheck})
    if (code == SQLITE_OK) code = Query(_db, step);
  return code;
}

bool SqlitePreferencesStore::OpenReadOnlyCopy(const fs::path& location) {
  std::string uri = "file:";
  for (char c : location.string()) {
    // The characters a URI would read as its own.
    if (c == '%')
      uri += "%25";
    else if (c == '?')
      uri += "%3f";
    else if (c == '#')
      uri += "%23";
    else
      uri += c;
  }
  // A plain reader sees what a killed game left in the log; a file that cannot take
  // a reader's locks (read-only, with its folder) is read as immutable instead.
  bool isCopied = false;
  for (const char* mode : {"?mode=ro", "?immutable=1"}) {
    sqlite3* file = nullptr;
    if (sqlite3_open_v2((uri + mode).c_str(), &file, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
            SQLITE_OK &&
        sqlite3_open_v2(":memory:", &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK) {
      if (sqlite3_backup* backup = sqlite3_backup_init(_db, "main", file, "main")) {
        isCopied = sqlite3_backup_step(backup, -1) == SQLITE_DONE;
        sqlite3_backup_finish(backup);
      }
    }
    sqlite3_close_v2(file);
    if (isCopied) break;
    sqlite3_close_v2(_db);
    _db = nullptr;
  }
  if (isCopied && Query(_db, kCreateEntries) == SQLITE_OK && Prepare()) {
    // Where the copy can hold the key check (not in a file whose migration failed).
    Query(_db, kCreateKeyCheck);
    return true;
  }
  Close();
  return false;
}

bool SqlitePreferencesStore::Prepare() {
  if (!_db) return false;
  const struct {
    sqlite3_stmt** statement;
    const char* sql;
  } statements[] = {
      {&_select, "SELECT value FROM entries WHERE name = ?1"},
      {&_upsert,
       "INSERT INTO entries(name, value) VALUES(?1, ?2) ON CONFLICT(name) DO UPDATE SET value = "
       "excluded.value"},
      {&_delete, "DELETE FROM entries WHERE name = ?1"},
      {&_deleteAll, "DELETE FROM entries"},
      {&_begin, "BEGIN IMMEDIATE"},
      {&_commit, "COMMIT"},
      {&_rollback, "ROLLBACK"},
  };
  for (const auto& [statement, sql] : statements)
    if (sqlite3_prepare_v2(_db, sql, -1, statement, nullptr) != SQLITE_OK) return false;
  return true;
}

void SqlitePreferencesStore::Close() {
  for (auto& table : _tables) table->Close();
  _tables.clear();
  for (sqlite3_stmt** statement :
       {&_select, &_upsert, &_delete, &_deleteAll, &_begin, &_commit, &_rollback}) {
    sqlite3_finalize(*statement);
    *statement = nullptr;
  }
  sqlite3_close_v2(_db);
  _db = nullptr;
}

bool SqlitePreferencesStore::Step(sqlite3_stmt* statement) const {
  const int result = sqlite3_step(statement);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return result == SQLITE_DONE || result == SQLITE_ROW;
}

void SqlitePreferencesStore::SetString(std::string_view name, std::string_view value) {
  auto found = _pending.find(name);
  if (found == _pending.end())
    _pending.emplace(std::string(name), std::string(value));
  else
    found->second = std::string(value);
}

std::string SqlitePreferencesStore::GetString(std::string_view name) const {
  if (auto found = _pending.find(name); found != _pending.end()) return found->second.value_or(std::string());
  if (_isPendingDeleteAll || !_select || !BindText(_select, 1, name)) {
    if (_select) sqlite3_clear_bindings(_select);
    return {};
  }
  std::string value;
  if (sqlite3_step(_select) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_select, 0));
    if (text) value.assign(text, static_cast<std::size_t>(sqlite3_column_bytes(_select, 0)));
  }
  sqlite3_reset(_select);
  sqlite3_clear_bindings(_select);
  return value;
}

void SqlitePreferencesStore::DeleteKey(std::string_view name) {
  auto found = _pending.find(name);
  if (found == _pending.end())
    _pending.emplace(std::string(name), std::nullopt);
  else
    found->second.reset();
}

void SqlitePreferencesStore::DeleteAll() {
  _pending.clear();
  _isPendingDeleteAll = true;
}

bool SqlitePreferencesStore::Commit() {
  if (!HasPendingChanges()) return true;
  if (!_db) return false;
  if (!Step(_begin)) {
    _commitProblem = std::string("cannot save progress: ") + sqlite3_errmsg(_db);
    return false;
  }
  bool isWritten = !_needsMigration || MigrationSteps() == SQLITE_OK;
  if (!isWritten) {
    _commitProblem = "cannot bring " + _file.string() + " up to save version " +
                     std::to_string(kSaveVersion) + " (" + sqlite3_errmsg(_db) +
                     "); it is kept as it was and progress is not being saved";
    Step(_rollback);
    return false;
  }
  isWritten = !_isPendingDeleteAll || Step(_deleteAll);
  for (auto it = _pending.begin(); isWritten && it != _pending.end(); ++it) {
    const auto& [name, value] = *it;
    if (value)
      isWritten = BindText(_upsert, 1, name) && BindText(_upsert, 2, *value) && Step(_upsert);
    else
      isWritten = BindText(_delete, 1, name) && Step(_delete);
  }
  if (isWritten && _pendingKeyCheck) isWritten = WriteKeyCheck(*_pendingKeyCheck);
  for (auto it = _tables.begin(); isWritten && it != _tables.end(); ++it)
    if ((*it)->HasPendingChanges()) isWritten = (*it)->WritePending();
  if (isWritten) isWritten = Step(_commit);
  if (!isWritten) {
    sqlite3_clear_bindings(_upsert);
    sqlite3_clear_bindings(_delete);
    _commitProblem = std::string("cannot save progress: ") + sqlite3_errmsg(_db);
    // SQLite may already have rolled back on its own (a full disk).
    if (!sqlite3_get_autocommit(_db)) Step(_rollback);
    return false;
  }
  _commitProblem.clear();
  _needsMigration = false;
  _pending.clear();
  _pendingKeyCheck.reset();
  _isPendingDeleteAll = false;
  if (_isPersistent && !_hasMarker) WriteMarker();
  for (auto& table : _tables) table->Committed();
  if (_isPersistent && _onCommitted) _onCommitted();
  return true;
}

void SqlitePreferencesStore::CommitFrame() {
  Commit();
}

void SqlitePreferencesStore::Save() {
  // Also folds the journal into the main file, for tools that read only it.
  if (Commit() && _isPersistent && _journal == StoreJournal::Wal)
    sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

// Written once, after the first commit that reached the file: from then on an empty
// or missing file in this folder is a lost game, not a first launch.
void SqlitePreferencesStore::WriteMarker() {
  const int fd = ::open(_markerFile.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return;
  static constexpr char kText[] = "A game was saved in this folder's preferences.sqlite.\n";
  const bool isWritten = ::write(fd, kText, sizeof kText - 1) == static_cast<ssize_t>(sizeof kText - 1);
  _hasMarker = ::close(fd) == 0 && isWritten;
}

std::optional<std::string> SqlitePreferencesStore::KeyCheck() const {
  if (_pendingKeyCheck) return _pendingKeyCheck;
  std::vector<std::string> rows;
  if (!_db || Query(_db, "SELECT value FROM key_check WHERE id = 1", &rows) != SQLITE_OK || rows.empty())
    return std::nullopt;
  return rows.front();
}

void SqlitePreferencesStore::RecordKeyCheck(std::string value) {
  _pendingKeyCheck = std::move(value);
}

bool SqlitePreferencesStore::WriteKeyCheck(const std::string& value) {
  SqliteStatement upsert;
  return upsert.Prepare(
             _db,
             "INSERT INTO key_check(id, value) VALUES(1, ?1) ON CONFLICT(id) DO UPDATE SET value = "
             "excluded.value") &&
         upsert.Bind(1, value) && upsert.Run();
}

void SqlitePreferencesStore::ForEachEntry(
    const std::function<void(std::string_view name, std::string_view value, bool isText)>& visit) const {
  if (!_db) return;
  SqliteStatement rows;
  if (!rows.Prepare(_db, "SELECT name, value, typeof(value) = 'text' FROM entries")) return;
  while (rows.NextRow()) visit(rows.Text(0), rows.Text(1), rows.Int(2) != 0);
}

bool SqlitePreferencesStore::HasEntries() const {
  bool hasAny = false;
  ForEachEntry([&](std::string_view, std::string_view, bool) { hasAny = true; });
  return hasAny;
}

void SqlitePreferencesStore::LeaveFileUntouched(std::string problem, std::string notice) {
  Close();
  _pending.clear();
  _pendingKeyCheck.reset();
  _isPendingDeleteAll = false;
  _isPersistent = false;
  _openProblem = std::move(problem);
  _notice = std::move(notice);
}

void SqlitePreferencesStore::KeepCopyAside(const std::string& why) {
  if (_keptCopy.empty() && _isPersistent && !_file.empty()) _keptCopy = CopyAside(_file);
  std::string line = _file.string() + " " + why + "; ";
  if (!_isPersistent)
    line += "nothing is written to it";
  else if (_keptCopy.empty())
    line += "no copy of it could be kept";
  else
    line += "a copy of it was kept as " + _keptCopy;
  _openProblem += (_openProblem.empty() ? "" : "; ") + line;
}

bool SqlitePreferencesStore::IsPersistent() const {
  return _isPersistent && _commitProblem.empty();
}

std::string SqlitePreferencesStore::Problem() const {
  if (_commitProblem.empty()) return _openProblem;
  if (_openProblem.empty()) return _commitProblem;
  return _openProblem + "; " + _commitProblem;
}

bool SqlitePreferencesStore::HasPendingChanges() const {
  if (!_pending.empty() || _isPendingDeleteAll || _pendingKeyCheck) return true;
  for (const auto& table : _tables)
    if (table->HasPendingChanges()) return true;
  return false;
}

bool SqlitePreferencesStore::Attach(std::shared_ptr<StoreTable> table) {
  if (!_db || !table || !table->Open(_db)) return false;
  _tables.push_back(std::move(table));
  return true;
}

}  // namespace vornix
