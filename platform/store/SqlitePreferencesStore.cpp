#include "platform/store/SqlitePreferencesStore.h"

#include <sqlite3.h>

#include <climits>
#include <system_error>

namespace vornix {

namespace {

// How long a commit waits for another writer of the same file before it
// gives up and leaves the changes for the next frame.
constexpr int BusyTimeoutMs = 100;

bool BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  if (text.size() > static_cast<std::size_t>(INT_MAX)) return false;
  // A null pointer would bind SQL NULL, which the NOT NULL column refuses.
  const char* data = text.data() ? text.data() : "";
  return sqlite3_bind_text(statement, index, data, static_cast<int>(text.size()), SQLITE_TRANSIENT) ==
         SQLITE_OK;
}

}  // namespace

SqlitePreferencesStore::SqlitePreferencesStore(const std::filesystem::path& file) {
  std::error_code error;
  // An absolute path can never read as ":memory:" or a "file:" URI.
  const std::filesystem::path location = std::filesystem::absolute(file, error);
  if (!error && location.has_parent_path())
    std::filesystem::create_directories(location.parent_path(), error);
  if (!error && Open(location.string()))
    _isPersistent = true;
  else
    Open(":memory:");
}

SqlitePreferencesStore::~SqlitePreferencesStore() {
  Commit();
  Close();
}

bool SqlitePreferencesStore::Open(const std::string& location) {
  if (sqlite3_open_v2(location.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    Close();
    return false;
  }
  sqlite3_busy_timeout(_db, BusyTimeoutMs);
  // These statements read the header first, so a file that is not a
  // database fails here without being written to.
  const char* setup =
      "PRAGMA journal_mode=WAL;"
      "CREATE TABLE IF NOT EXISTS entries(name TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);";
  if (sqlite3_exec(_db, setup, nullptr, nullptr, nullptr) != SQLITE_OK) {
    Close();
    return false;
  }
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
  for (const auto& [statement, sql] : statements) {
    if (sqlite3_prepare_v2(_db, sql, -1, statement, nullptr) != SQLITE_OK) {
      Close();
      return false;
    }
  }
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
  if (!_db || !Step(_begin)) return false;
  bool isWritten = !_isPendingDeleteAll || Step(_deleteAll);
  for (auto it = _pending.begin(); isWritten && it != _pending.end(); ++it) {
    const auto& [name, value] = *it;
    if (value)
      isWritten = BindText(_upsert, 1, name) && BindText(_upsert, 2, *value) && Step(_upsert);
    else
      isWritten = BindText(_delete, 1, name) && Step(_delete);
  }
  for (auto it = _tables.begin(); isWritten && it != _tables.end(); ++it)
    if ((*it)->HasPendingChanges()) isWritten = (*it)->WritePending();
  if (isWritten) isWritten = Step(_commit);
  if (!isWritten) {
    sqlite3_clear_bindings(_upsert);
    sqlite3_clear_bindings(_delete);
    // SQLite may already have rolled back on its own (a full disk).
    if (!sqlite3_get_autocommit(_db)) Step(_rollback);
    return false;
  }
  _pending.clear();
  _isPendingDeleteAll = false;
  for (auto& table : _tables) table->Committed();
  return true;
}

void SqlitePreferencesStore::CommitFrame() {
  Commit();
}

void SqlitePreferencesStore::Save() {
  // Also folds the journal into the main file, for tools that read only it.
  if (Commit() && _isPersistent)
    sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

bool SqlitePreferencesStore::IsPersistent() const {
  return _isPersistent;
}

bool SqlitePreferencesStore::HasPendingChanges() const {
  if (!_pending.empty() || _isPendingDeleteAll) return true;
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
