/*
 * Keeps the player's spins in two lists and moves them to and from a SQLite table. Record adds a
 * spin to _newest, which the game reads, and to _pending, which waits for the store. WritePending
 * inserts the waiting spins and trims the table, but only Committed, in the header, empties
 * _pending, so after a failed write the spins are still waiting. Open has to prepare the
 * statements first, and it places stored spins behind those recorded before it ran.
 */
#include "game/statistics/SpinHistory.h"

#include <sqlite3.h>

namespace vornix {

std::string HistoryEntry::LinesText() const {
  std::string text;
  for (const auto& line : lines) {
    if (!text.empty()) text += '|';
    for (int symbol : line) text += char('0' + symbol);
  }
  return text;
}

bool HistoryEntry::ReadLines(const std::string& text, std::array<std::array<int, 3>, 6>& lines) {
  // Six groups of three digits and five bars make 23 characters; checking the size first keeps the
  // indexing below in range. Group m starts at m * 4, so machine 2, reel 1 is character 9. On
  // false, lines may already be partly overwritten.
  if (text.size() != 6 * 4 - 1) return false;
  for (int m = 0; m < 6; ++m) {
    if (m > 0 && text[m * 4 - 1] != '|') return false;
    for (int r = 0; r < 3; ++r) {
      const char c = text[m * 4 + r];
      if (c < '0' || c > '6') return false;
      lines[m][r] = c - '0';
    }
  }
  return true;
}

void SpinHistory::Record(const HistoryEntry& entry) {
  // Without a file nothing commits; the table would keep no more than this anyway.
  if ((int)_pending.size() == kMaxStored) _pending.erase(_pending.begin());
  _pending.push_back(entry);
  _newest.push_front(entry);
  if ((int)_newest.size() > kShown) _newest.pop_back();
}

bool SpinHistory::Open(sqlite3* db) {
  if (!ExecSql(db,
               "CREATE TABLE IF NOT EXISTS spin_history("
               "id INTEGER PRIMARY KEY, utc INTEGER NOT NULL, local INTEGER NOT NULL, bet INTEGER NOT NULL, "
               "stake INTEGER NOT NULL, won INTEGER NOT NULL, lines TEXT NOT NULL)"))
    return false;
  if (!_insert.Prepare(
          db,
          "INSERT INTO spin_history(utc, local, bet, stake, won, lines) VALUES(?1, ?2, ?3, ?4, ?5, ?6)") ||
      !_trim.Prepare(db, "DELETE FROM spin_history WHERE id <= (SELECT max(id) FROM spin_history) - ?1"))
    return false;
  SqliteStatement select;
  if (!select.Prepare(
          db, "SELECT utc, local, bet, stake, won, lines FROM spin_history ORDER BY id DESC LIMIT ?1") ||
      !select.Bind(1, std::int64_t(kShown)))
    return false;
  // A row that does not read as a spin is left out of the list, not guessed at.
  std::deque<HistoryEntry> stored;
  while (select.NextRow()) {
    HistoryEntry e;
    e.utcSeconds = select.Int(0);
    e.localSeconds = select.Int(1);
    e.bet = int(select.Int(2));
    e.stake = select.Int(3);
    e.won = select.Int(4);
    // The stake covers six machines, so a row with bet 2 must carry a stake of 12.
    if (e.bet < 1 || e.bet > 3 || e.stake != 6 * e.bet || e.won < 0 ||
        !HistoryEntry::ReadLines(select.Text(5), e.lines))
      continue;
    stored.push_back(e);
  }
  // Spins recorded before the store opened are newer than every stored one.
  for (auto it = _newest.rbegin(); it != _newest.rend(); ++it) stored.push_front(*it);
  while ((int)stored.size() > kShown) stored.pop_back();
  _newest = std::move(stored);
  return true;
}

bool SpinHistory::WritePending() {
  if (_pending.empty()) return true;
  if (!_insert.IsPrepared()) return false;
  for (const HistoryEntry& e : _pending) {
    const bool isWritten = _insert.Bind(1, e.utcSeconds) && _insert.Bind(2, e.localSeconds) &&
                           _insert.Bind(3, std::int64_t(e.bet)) && _insert.Bind(4, e.stake) &&
                           _insert.Bind(5, e.won) && _insert.Bind(6, e.LinesText()) && _insert.Run();
    if (!isWritten) {
      _insert.Reset();
      return false;
    }
  }
  // With a newest id of 1500 the bound is 500, so ids 501 to 1500 stay. One trim after all the
  // inserts is enough.
  const bool isTrimmed = _trim.Bind(1, std::int64_t(kMaxStored)) && _trim.Run();
  if (!isTrimmed) _trim.Reset();
  return isTrimmed;
}

void SpinHistory::Close() {
  _insert.Finalize();
  _trim.Finalize();
}

}  // namespace vornix
