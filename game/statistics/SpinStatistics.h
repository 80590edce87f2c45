#pragma once
// What the player has staked and won, for this session and for all time. The all-time
// figures live in a table of their own (spin_statistics) in the game's SQLite file,
// joined to the preferences store's per-frame transaction, so they are written with
// the spin's credits or not at all. Unattached (a store without a file) they last as
// long as the process.
#include <array>
#include <cstdint>
#include <string>

#include "platform/store/SqliteStatement.h"
#include "platform/store/StoreTable.h"

namespace vornix {

struct SpinTotals {
  std::int64_t spins = 0;
  std::int64_t staked = 0;
  std::int64_t won = 0;
  std::int64_t biggestWin = 0;
  // The sum of every spin's stake times the exact return of its bet and streak state:
  // what the game pays back on average for the spins played.
  double expectedWon = 0;

  // Observed and exact return to player; 0 before the first spin.
  double ObservedReturn() const { return staked > 0 ? double(won) / double(staked) : 0; }
  double ExactReturn() const { return staked > 0 ? expectedWon / double(staked) : 0; }
};

class SpinStatistics : public StoreTable {
 public:
  SpinStatistics();

  // A spin's stake is taken with its bet (1..3) and lucky threshold; its result is paid
  // later, and only a paid spin counts.
  void StartSpin(int bet, int threshold);
  void SettleSpin(std::int64_t win);

  const SpinTotals& Session() const { return _session; }
  const SpinTotals& AllTime() const { return _allTime; }
  // What was wrong with the stored row ("spins is not a whole number, won is
  // negative"); those figures count on from zero. Empty when it read whole.
  const std::string& Damage() const { return _damage; }

  bool Open(sqlite3* db) override;
  bool HasPendingChanges() const override { return _isPending; }
  bool WritePending() override;
  void Committed() override { _isPending = false; }
  void Close() override;

 private:
  struct OpenSpin {
    std::int64_t stake = 0;
    double exactReturn = 0;
  };

  // Exact six-machine return by bet 1..3 (index bet − 1), outside and inside a streak.
  std::array<std::array<double, 2>, 3> _exactReturn{};
  OpenSpin _open;
  bool _isOpen = false;
  SpinTotals _session, _allTime;
  bool _isPending = false;
  std::string _damage;
  SqliteStatement _upsert;
};

}  // namespace vornix
