#pragma once
// A table of another service kept in the preferences file.

struct sqlite3;

namespace vornix {

// The table's changes wait in memory, where its own reads see them, and are
// written inside the store's per-frame transaction, so they reach the disk
// together with the preferences of the same frame or not at all.
class StoreTable {
 public:
  virtual ~StoreTable() = default;

  // Creates the table when missing, prepares statements and reads the rows it
  // keeps in memory. False leaves the table out of the store.
  virtual bool Open(sqlite3* db) = 0;
  virtual bool HasPendingChanges() const = 0;
  // Runs inside the open transaction; false rolls the whole commit back and
  // keeps every change waiting for the next one.
  virtual bool WritePending() = 0;
  // The transaction is on disk: the written changes are no longer pending.
  virtual void Committed() = 0;
  // Finalises the statements; the database closes right after.
  virtual void Close() = 0;
};

}  // namespace vornix
