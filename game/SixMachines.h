#pragma once
// One spin of the six machines, as the game plays it and the math report replays it:
// every machine's targets drawn in machine order, each payline evaluated, machines
// showing the same winning line grouped and multiplied, and the total.
#include <array>
#include <vector>

#include "game/SpinDraw.h"
#include "game/WinRules.h"

namespace vornix {

inline constexpr int kMachines = 6;

using Stops = std::array<int, 3>;  // strip position of each reel
using Line = std::array<int, 3>;   // payline symbol of each reel

// Every machine's targets for threshold L, machine 0 first.
template <class Generator>
std::array<Stops, kMachines> DrawSpin(Generator& random, int threshold) {
  std::array<Stops, kMachines> stops{};
  for (Stops& s : stops) s = DrawTargets(random, threshold);
  return stops;
}

// Machines that show the same winning line, grouped, and what each machine pays.
struct WinningGroups {
  std::array<int, kMachines> machineWin{};   // each machine's line win times its group's size
  std::vector<std::vector<int>> identicals;  // groups of 2 to 6 machines, in the game's order
  int total = 0;
};

// Groups the winners of one spin (`lineWin` > 0) by equal paylines, each group in the
// order the machines merged, and multiplies each grouped machine's win by the group's
// size.
WinningGroups GroupWinningLines(const std::array<Line, kMachines>& paylines,
                                const std::array<int, kMachines>& lineWin);

// The amounts of a settled spin alone, without allocating: each machine's payline win,
// its win once machines showing the same winning line multiply each other (by the
// number of them), and the total. GroupWinningLines pays these; the math report plays
// millions of spins through this alone.
struct SpinWins {
  std::array<int, kMachines> lineWin{}, machineWin{};
  int total = 0;
};

inline SpinWins SettleWins(const std::array<Line, kMachines>& paylines, int bet) {
  const PaylineWinTable& table = PaylineWins();
  SpinWins w;
  std::array<int, kMachines> index{};
  for (int m = 0; m < kMachines; ++m) {
    index[m] = PaylineWinTable::Index(paylines[m]);
    w.lineWin[m] = table.WinOf(index[m], bet);
  }
  for (int m = 0; m < kMachines; ++m) {
    if (w.lineWin[m] == 0) continue;
    int same = 0;  // machines on this very line, this one included; all of them win
    for (int j = 0; j < kMachines; ++j) same += index[j] == index[m];
    w.machineWin[m] = w.lineWin[m] * same;
    w.total += w.machineWin[m];
  }
  return w;
}

}  // namespace vornix
