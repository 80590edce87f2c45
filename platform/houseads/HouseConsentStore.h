#pragma once
// The player's consent answer, kept by the house-ad network in a table of its own
// (ad_consent) in the game's SQLite file, apart from the game's preferences. The
// table joins the preferences store, so an answer is written with the frame's other
// changes; unattached (or on a store that could not open its file) the answer lasts
// only as long as the process.
#include <optional>

#include "platform/store/StoreTable.h"

struct sqlite3_stmt;

namespace vornix {

class HouseConsentStore : public StoreTable {
 public:
  // True: consented, false: declined; nothing before the first answer.
  std::optional<bool> Answer() const { return _answer; }
  void Save(bool consented);

  bool Open(sqlite3* db) override;
  bool HasPendingChanges() const override { return _pending.has_value(); }
  bool WritePending() override;
  void Committed() override { _pending.reset(); }
  void Close() override;

 private:
  sqlite3_stmt* _upsert = nullptr;
  std::optional<bool> _answer;
  std::optional<bool> _pending;
};

}  // namespace vornix
