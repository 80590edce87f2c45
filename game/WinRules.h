#pragma once
// The paytable: what a machine's payline pays, and how machines that show the same
// winning line multiply each other. Pure functions, shared by the game and the math
// report.
#include <array>
#include <functional>
#include <vector>

namespace vornix {

inline constexpr int kNoWin = 100;
// Bets run from 1 to kMaxBet credits per machine, one paytable column each.
inline constexpr int kMaxBet = 3;

// The three reel strips, identical for every machine: even positions hold symbols,
// odd ones blanks, and position 0 the only super symbol.
inline constexpr std::array<std::array<int, 30>, 3> kReelStrips{{
    {1, 0, 6, 0, 4, 0, 5, 0, 3, 0, 2, 0, 5, 0, 2, 0, 3, 0, 4, 0, 5, 0, 3, 0, 2, 0, 4, 0, 6, 0},
    {1, 0, 5, 0, 3, 0, 4, 0, 2, 0, 6, 0, 4, 0, 5, 0, 3, 0, 2, 0, 4, 0, 2, 0, 3, 0, 6, 0, 5, 0},
    {1, 0, 4, 0, 2, 0, 6, 0, 3, 0, 5, 0, 3, 0, 4, 0, 2, 0, 5, 0, 6, 0, 3, 0, 5, 0, 4, 0, 2, 0},
}};

struct LineResult {
  int winType = kNoWin;        // 1..9, or 100 for no win
  int win = 0;                 // credits at the given bet
  std::array<int, 3> marks{};  // 1 where the reel's symbol takes part in the win
};

// Symbols of reels 0, 1, 2 on the payline; bet 1..kMaxBet.
LineResult EvaluateLine(const std::array<int, 3>& line, int bet);

// EvaluateLine's win for every payline (7 × 7 × 7 symbols) at every bet, looked up
// instead of evaluated: the math report settles hundreds of millions of lines.
class PaylineWinTable {
 public:
  PaylineWinTable();
  // Symbols 0..6, bet 1..kMaxBet.
  int Win(const std::array<int, 3>& line, int bet) const { return _wins[bet - 1][Index(line)]; }
  // One number per line: equal lines, equal numbers.
  static constexpr int Index(const std::array<int, 3>& line) { return (line[0] * 7 + line[1]) * 7 + line[2]; }
  int WinOf(int index, int bet) const { return _wins[bet - 1][index]; }

 private:
  std::array<std::array<int, 343>, kMaxBet> _wins{};
};

// The one table, made on first use.
const PaylineWinTable& PaylineWins();

// Groups of winning machines (each starting as one machine, in machine order) merged
// by equal paylines; groups of one are dropped. `sameLine(a, b)` compares machines.
std::vector<std::vector<int>> MergeIdenticals(std::vector<std::vector<int>> groups,
                                              const std::function<bool(int, int)>& sameLine);

}  // namespace vornix
