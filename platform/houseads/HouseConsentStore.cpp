#include "platform/houseads/HouseConsentStore.h"

#include <sqlite3.h>

namespace vornix {

bool HouseConsentStore::Open(sqlite3* db) {
  const char* create =
      "CREATE TABLE IF NOT EXISTS ad_consent("
      "id INTEGER PRIMARY KEY CHECK (id = 1), consented INTEGER NOT NULL CHECK (consented IN (0, 1)))";
  if (sqlite3_exec(db, create, nullptr, nullptr, nullptr) != SQLITE_OK) return false;
  if (sqlite3_prepare_v2(db,
                         "INSERT INTO ad_consent(id, consented) VALUES(1, ?1) "
                         "ON CONFLICT(id) DO UPDATE SET consented = excluded.consented",
                         -1, &_upsert, nullptr) != SQLITE_OK)
    return false;
  sqlite3_stmt* select = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT consented FROM ad_consent WHERE id = 1", -1, &select, nullptr) ==
          SQLITE_OK &&
      sqlite3_step(select) == SQLITE_ROW && sqlite3_column_type(select, 0) == SQLITE_INTEGER && !_pending) {
    const auto value = sqlite3_column_int64(select, 0);
    if (value == 0 || value == 1) _answer = value == 1;
  }
  sqlite3_finalize(select);
  return true;
}

void HouseConsentStore::Save(bool consented) {
  _answer = _pending = consented;
}

bool HouseConsentStore::WritePending() {
  if (!_pending) return true;
  if (!_upsert) return false;
  const bool written =
      sqlite3_bind_int(_upsert, 1, *_pending ? 1 : 0) == SQLITE_OK && sqlite3_step(_upsert) == SQLITE_DONE;
  sqlite3_reset(_upsert);
  sqlite3_clear_bindings(_upsert);
  return written;
}

void HouseConsentStore::Close() {
  sqlite3_finalize(_upsert);
  _upsert = nullptr;
}

}  // namespace vornix
