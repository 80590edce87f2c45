/*
 * Adds up stakes, wins and expected wins in a session total and an all-time total, the latter kept
 * as a single SQLite row. StartSpin notes the stake and its exact return; SettleSpin adds them
 * with the win to both totals and marks a write as pending. WritePending stores the all-time
 * figures, and Committed, in the header, clears the mark. Open has to prepare the statement before
 * a write can succeed, and it reads a damaged column as zero, describing it in _damage.
 */
#include "game/statistics/SpinStatistics.h"

#include <sqlite3.h>

#include "game/SaturatingAdd.h"
#include "game/SpinDraw.h"
#include "game/WinRules.h"
#include "game/odds/ExactFigures.h"
#include "game/odds/TargetDistribution.h"

namespace vornix {
namespace {

void Add(SpinTotals& totals, std::int64_t stake, std::int64_t win, double expected) {
  totals.spins = SaturatingAdd<std::int64_t>(totals.spins, 1);
  totals.staked = SaturatingAdd<std::int64_t>(totals.staked, stake);
  totals.won = SaturatingAdd<std::int64_t>(totals.won, win);
  if (win > totals.biggestWin) totals.biggestWin = win;
  totals.expectedWon += expected;
}

// A stored count: a non-negative integer, else 0 with what it was added to `damage`.
std::int64_t CountOf(sqlite3_stmt* row, int column, std::string& damage) {
  const char* what = nullptr;
  std::int64_t value = 0;
  // The type is checked before the value is read because SQLite would silently convert text to an
  // integer. A stored won of -5 gives 0 and adds "won is negative".
  if (sqlite3_column_type(row, column) != SQLITE_INTEGER)
    what = " is not a whole number";
  else if ((value = sqlite3_column_int64(row, column)) < 0)
    what = " is negative";
  if (!what) return value;
  if (!damage.empty()) damage += ", ";
  damage += sqlite3_column_name(row, column);
  damage += what;
  return 0;
}

}  // namespace

// The exact returns are worked out once for the six pairs of bet and streak state, so a spin needs
// only a lookup. The bool serves as the second index: 0 outside a streak, 1 inside.
SpinStatistics::SpinStatistics() {
  for (bool isStreak : {false, true}) {
    const math::TargetDistribution targets(math::ThresholdOf(isStreak));
    for (int bet = 1; bet <= kMaxBet; ++bet)
      _exactReturn[bet - 1][isStreak] = double(math::ExactFigures(targets, bet, isStreak).sixRtp);
  }
}

void SpinStatistics::StartSpin(int bet, int threshold) {
  if (bet < 1 || bet > kMaxBet) return;
  // Bet 2 on six machines stakes 12. Starting again before settling replaces the open spin, which
  // then never counts.
  _open = {std::int64_t(bet) * 6, 0};
  _open.exactReturn = _exactReturn[bet - 1][threshold == kLuckyThreshold];
  _isOpen = true;
}

void SpinStatistics::SettleSpin(std::int64_t win) {
  if (!_isOpen) return;
  // Closing the spin here makes a second settle without a new start do nothing.
  _isOpen = false;
  // With a stake of 12 and an exact return of, say, 0.95, this is 11.4, whatever the spin really
  // won.
  const double expected = double(_open.stake) * _open.exactReturn;
  Add(_session, _open.stake, win, expected);
  Add(_allTime, _open.stake, win, expected);
  _isPending = true;
}

bool SpinStatistics::Open(sqlite3* db) {
  const char* create =
      "CREATE TABLE IF NOT EXISTS spin_statistics("
      "id INTEGER PRIMARY KEY CHECK (id = 1), spins INTEGER NOT NULL, staked INTEGER NOT NULL, "
      "won INTEGER NOT NULL, biggest_win INTEGER NOT NULL, expected_won REAL NOT NULL)";
  if (sqlite3_exec(db, create, nullptr, nullptr, nullptr) != SQLITE_OK) return false;
  if (!_upsert.Prepare(db,
                       "INSERT INTO spin_statistics(id, spins, staked, won, biggest_win, expected_won) "
                       "VALUES(1, ?1, ?2, ?3, ?4, ?5) ON CONFLICT(id) DO UPDATE SET spins = excluded.spins, "
                       "staked = excluded.staked, won = excluded.won, biggest_win = excluded.biggest_win, "
                       "expected_won = excluded.expected_won"))
    return false;
  sqlite3_stmt* select = nullptr;
  if (sqlite3_prepare_v2(
          db, "SELECT spins, staked, won, biggest_win, expected_won FROM spin_statistics WHERE id = 1", -1,
          &select, nullptr) == SQLITE_OK &&
      sqlite3_step(select) == SQLITE_ROW) {
    SpinTotals stored;
    _damage.clear();
    stored.spins = CountOf(select, 0, _damage);
    stored.staked = CountOf(select, 1, _damage);
    stored.won = CountOf(select, 2, _damage);
    stored.biggestWin = CountOf(select, 3, _damage);
    const double expected = sqlite3_column_double(select, 4);
    const bool isNumber =
        sqlite3_column_type(select, 4) == SQLITE_FLOAT || sqlite3_column_type(select, 4) == SQLITE_INTEGER;
    if (!isNumber || !(expected >= 0))
      _damage += std::string(_damage.empty() ? "" : ", ") + "expected_won is not a number of 0 or more";
    stored.expectedWon = isNumber && expected >= 0 ? expected : 0;
    _allTime = stored;
  }
  sqlite3_finalize(select);
  return true;
}

// Row 1 receives the full totals, not increments, so writing them again after a failed commit
// cannot count a spin twice.
bool SpinStatistics::WritePending() {
  if (!_isPending) return true;
  if (!_upsert.IsPrepared()) return false;
  const bool isWritten = _upsert.Bind(1, _allTime.spins) && _upsert.Bind(2, _allTime.staked) &&
                         _upsert.Bind(3, _allTime.won) && _upsert.Bind(4, _allTime.biggestWin) &&
                         _upsert.Bind(5, _allTime.expectedWon) && _upsert.Run();
  if (!isWritten) _upsert.Reset();
  return isWritten;
}

void SpinStatistics::Close() {
  _upsert.Finalize();
}

}  // namespace vornix
