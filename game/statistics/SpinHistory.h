#pragma once
// The player's last spins, newest first, kept in a table of their own (spin_history) in
// the game's SQLite file and written in the preferences store's per-frame transaction,
// so a spin is in the history exactly when its credits are saved. The table keeps the
// newest kMaxStored spins; the game shows the newest kShown.
#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/store/SqliteStatement.h"
#include "platform/store/StoreTable.h"

namespace vornix {

struct HistoryEntry {
  std::int64_t utcSeconds = 0;    // when the spin was paid, seconds since 1970 UTC
  std::int64_t localSeconds = 0;  // the same moment on the local wall clock
  int bet = 1;
  std::int64_t stake = 0, won = 0;
  std::array<std::array<int, 3>, 6> lines{};  // each machine's payline symbols, 0..6

  std::int64_t Net() const { return won - stake; }
  // "226|000|…": each machine's three symbols, as stored.
  std::string LinesText() const;
  // The stored text back; false for anything else.
  static bool ReadLines(const std::string& text, std::array<std::array<int, 3>, 6>& lines);
};

class SpinHistory : public StoreTable {
 public:
  static constexpr int kMaxStored = 1000;
  static constexpr int kShown = 100;

  void Record(const HistoryEntry& entry);
  // Newest first, at most kShown.
  const std::deque<HistoryEntry>& Newest() const { return _newest; }

  bool Open(sqlite3* db) override;
  bool HasPendingChanges() const override { return !_pending.empty(); }
  bool WritePending() override;
  void Committed() override { _pending.clear(); }
  void Close() override;

 private:
  std::deque<HistoryEntry> _newest;
  std::vector<HistoryEntry> _pending;
  SqliteStatement _insert, _trim;
};

}  // namespace vornix
