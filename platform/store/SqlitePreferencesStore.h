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

// How the file keeps its transactions: a write-ahead log beside it, or a rollback
// journal (for file systems without the shared memory a log needs, as in a browser).
enum class StoreJournal { Wal, Rollback };

// Preferences in one SQLite file (WAL journal unless told otherwise) holding the table
// entries(name, value), readable by outside tools. Other tables in the file are
// left to their owners.
//
// Sets and deletes wait in memory, where gets see them, until CommitFrame,
// Save or the destructor writes them in one transaction, so the values set
// in one frame are on disk all together or not at all. A commit that fails
// (the file is locked or the disk is full) keeps the changes waiting for the
// next one, and Problem() says so until a commit succeeds.
//
// The folder of the file is created when missing. The file the player's
// progress is in is never overwritten or discarded:
// - not a database, damaged, or an entries table of another shape: the file
//   (with its journal) is moved aside under a timestamped name and a fresh
//   one is made;
// - read-only: its values are read into memory and every change stays there;
// - locked by another program: waited for a moment, then left alone and the
//   store works in memory;
// - not a file, or the folder cannot be made: the store works in memory;
// - given a reason not to write (the data folder cannot be locked): read as a
//   read-only file is.
// In memory, values last until the process ends and IsPersistent() is false.
class SqlitePreferencesStore : public PreferencesStore {
 public:
  explicit SqlitePreferencesStore(const std::filesystem::path& file, StoreJournal journal = StoreJournal::Wal,
                                  std::string readOnlyReason = {});
  ~SqlitePreferencesStore() override;
  SqlitePreferencesStore(const SqlitePreferencesStore&) = delete;
  SqlitePreferencesStore& operator=(const SqlitePreferencesStore&) = delete;

  void SetString(std::string_view name, std::string_view value) override;
  std::string GetString(std::string_view name) const override;
  void DeleteKey(std::string_view name) override;
  void DeleteAll() override;
  void Save() override;
  void CommitFrame() override;

  // A store that never touches a file, for when there is no usable key to
  // protect the values with; `problem` says why.
  static std::unique_ptr<SqlitePreferencesStore> InMemory(std::string problem);

  // True while changes reach the file given to the constructor: it was opened
  // for writing and the last commit did not fail.
  bool IsPersistent() const;
  // One line about what is wrong with the file or was done to it (moved aside,
  // read-only, locked, a failed commit); empty when all is well.
  std::string Problem() const;
  // A short line for the player on why progress is not being saved, where the
  // reason is one they can act on; empty otherwise.
  const std::string& Notice() const { return _notice; }
  // True while changes wait for a commit (also after a failed one).
  bool HasPendingChanges() const;

  // The save format this build writes: SQLite's user_version of the file. A file of
  // an earlier version is brought up to it inside its first commit (one transaction);
  // a file of a later one is only read.
  static constexpr int kSaveVersion = 1;

  // The check value of the key material the entries were written with, from the
  // table key_check (never among the entries); empty when none is recorded.
  std::optional<std::string> KeyCheck() const;
  // Records the check value with the next commit.
  void RecordKeyCheck(std::string value);
  // Every stored entry as it is in the file (pending changes aside); `isText` is
  // false for a value another program stored as a number or blob.
  void ForEachEntry(
      const std::function<void(std::string_view name, std::string_view value, bool isText)>& visit) const;
  bool HasEntries() const;
  // From now on the file is neither read nor written: the store starts empty in
  // memory, and Problem() and Notice() say why. Called before any table is attached.
  void LeaveFileUntouched(std::string problem, std::string notice);
  // Before values that did not read back are replaced: a byte-for-byte copy of the
  // file (and its log) beside it, made once per run, and a line for Problem() with
  // `why` ("holds 2 entries that …") and where the copy is.
  void KeepCopyAside(const std::string& why);

  // Keeps another service's table in this file; its changes join every commit.
  // False when the table cannot be opened here (it is then left out).
  bool Attach(std::shared_ptr<StoreTable> table);

  // Called after every commit that wrote something to the file.
  void OnCommitted(std::function<void()> listener) { _onCommitted = std::move(listener); }

 private:
  enum class FileState { Usable, Damaged, Locked, Unusable, Newer };
  struct InMemoryTag {};
  explicit SqlitePreferencesStore(InMemoryTag) {}

  void OpenFile(const std::filesystem::path& location);
  void OpenForReading(const std::filesystem::path& location, const std::string& reason);
  FileState OpenAndInspect(const std::filesystem::path& location);
  bool OpenReadOnlyCopy(const std::filesystem::path& location);
  bool Prepare();
  int Migrate(std::string& error);
  int MigrationSteps();
  bool WriteKeyCheck(const std::string& value);
  void WriteMarker();
  bool Commit();
  bool Step(sqlite3_stmt* statement) const;
  void Close();

  sqlite3* _db = nullptr;
  StoreJournal _journal = StoreJournal::Wal;
  std::function<void()> _onCommitted;
  bool _isPersistent = false;
  std::string _openProblem;    // what became of the file at start-up
  std::string _commitProblem;  // why the last commit failed
  std::string _notice;
  std::string _missingProblem;  // the file is gone though the marker is there
  std::filesystem::path _file;  // the file in use, when there is one
  std::string _markerFile;      // "<file>.created": a game was saved here once
  bool _hasMarker = false;
  bool _needsMigration = false;  // brought up to kSaveVersion with the first commit
  std::optional<std::string> _pendingKeyCheck;
  std::string _keptCopy;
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
