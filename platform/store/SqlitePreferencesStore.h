#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/PreferencesStore.h"
#include "platform/store/StoreTable.h"

struct sqlite3;
struct sqlite3_stmt;

namespace vornix {

// Preferences in one SQLite file (WAL journal) holding the single table
// entries(name, value), readable by outside tools.
//
// Sets and deletes wait in memory, where gets see them, until CommitFrame,
// Save or the destructor writes them in one transaction, so the values set
// in one frame are on disk all together or not at all. A commit that fails
// (the file is locked or the disk is full) keeps the changes waiting for the
// next one.
//
// The folder of the file is created when missing. When the file cannot be
// opened or is not a database, the store works on an in-memory database
// instead: values last until the process ends, IsPersistent() is false and
// the file on disk is left untouched.
class SqlitePreferencesStore : public PreferencesStore {
 public:
  explicit SqlitePreferencesStore(const std::filesystem::path& file);
  ~SqlitePreferencesStore() override;
  SqlitePreferencesStore(const SqlitePreferencesStore&) = delete;
  SqlitePreferencesStore& operator=(const SqlitePreferencesStore&) = delete;

  void SetString(std::string_view name, std::string_view value) override;
  std::string GetString(std::string_view name) const override;
  void DeleteKey(std::string_view name) override;
  void DeleteAll() override;
  void Save() override;
  void CommitFrame() override;

  // True when the values are kept in the file given to the constructor.
  bool IsPersistent() const;
  // True while changes wait for a commit (also after a failed one).
  bool HasPendingChanges() const;

  // Keeps another service's table in this file; its changes join every commit.
  // False when the table cannot be opened here (it is then left out).
  bool Attach(std::shared_ptr<StoreTable> table);

 private:
  bool Open(const std::string& location);
  bool Commit();
  bool Step(sqlite3_stmt* statement) const;
  void Close();

  sqlite3* _db = nullptr;
  bool _isPersistent = false;
  sqlite3_stmt* _select = nullptr;
  sqlite3_stmt* _upsert = nullptr;
  sqlite3_stmt* _delete = nullptr;
  sqlite3_stmt* _deleteAll = nullptr;
  sqlite3_stmt* _begin = nullptr;
  sqlite3_stmt* _commit = nullptr;
  sqlite3_stmt* _rollback = nullptr;

  // Waiting changes: a value to write, or nullopt for a delete.
  std::map<std::string, std::optional<std::string>, std::less<>> _pending;
  bool _isPendingDeleteAll = false;
  std::vector<std::shared_ptr<StoreTable>> _tables;
};

}  // namespace vornix
