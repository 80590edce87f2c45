#include "platform/houseads/HouseConsentStore.h"

#include <sqlite3.h>

namespace vornix {
namespace {

// Another writer of the same file (the preferences store) is waited for this long.
constexpr int kBusyTimeoutMs = 100;

}  // namespace

HouseConsentStore::HouseConsentStore(const std::filesystem::path& file) {
  std::error_code error;
  const auto location = std::filesystem::absolute(file, error);
  if (error || file.empty()) return;
  // Opened without creating: the game's store makes the file; the table comes with
  // the first answer, so a game that never asks leaves the file as it was.
  if (sqlite3_open_v2(location.c_str(), &_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close_v2(_db);
    _db = nullptr;
    return;
  }
  sqlite3_busy_timeout(_db, kBusyTimeoutMs);
  _answer = Read();
}

HouseConsentStore::~HouseConsentStore() {
  sqlite3_close_v2(_db);
}

std::optional<bool> HouseConsentStore::Read() {
  sqlite3_stmt* select = nullptr;
  std::optional<bool> answer;
  // A missing table fails to prepare: no answer yet.
  if (sqlite3_prepare_v2(_db, "SELECT consented FROM ad_consent WHERE id = 1", -1, &select, nullptr) ==
          SQLITE_OK &&
      sqlite3_step(select) == SQLITE_ROW && sqlite3_column_type(select, 0) == SQLITE_INTEGER) {
    const auto value = sqlite3_column_int64(select, 0);
    if (value == 0 || value == 1) answer = value == 1;
  }
  sqlite3_finalize(select);
  return answer;
}

bool HouseConsentStore::Save(bool consented) {
  _answer = consented;
  if (!_db) return false;
  const char* create =
      "CREATE TABLE IF NOT EXISTS ad_consent("
      "id INTEGER PRIMARY KEY CHECK (id = 1), consented INTEGER NOT NULL CHECK (consented IN (0, 1)))";
  if (sqlite3_exec(_db, create, nullptr, nullptr, nullptr) != SQLITE_OK) return false;
  sqlite3_stmt* upsert = nullptr;
  bool saved = sqlite3_prepare_v2(_db,
                                  "INSERT INTO ad_consent(id, consented) VALUES(1, ?1) "
                                  "ON CONFLICT(id) DO UPDATE SET consented = excluded.consented",
                                  -1, &upsert, nullptr) == SQLITE_OK &&
               sqlite3_bind_int(upsert, 1, consented ? 1 : 0) == SQLITE_OK &&
               sqlite3_step(upsert) == SQLITE_DONE;
  sqlite3_finalize(upsert);
  return saved;
}

}  // namespace vornix
