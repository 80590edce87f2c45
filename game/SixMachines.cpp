/*
 * Settles one spin: each winner starts as a group of one, MergeIdenticals joins equal paylines,
 * and the group size multiplies each member's win.
 */
#include "game/SixMachines.h"

namespace vornix {

WinningGroups GroupWinningLines(const std::array<Line, kMachines>& paylines,
                                const std::array<int, kMachines>& lineWin) {
  WinningGroups r;
  for (int m = 0; m < kMachines; ++m) {
    r.machineWin[m] = lineWin[m];
    if (lineWin[m] > 0) r.identicals.push_back({m});
  }
  r.identicals =
      MergeIdenticals(std::move(r.identicals), [&](int a, int b) { return paylines[a] == paylines[b]; });
  // Two machines on a line paying 25 get 50 each, 100 together.
  for (const auto& group : r.identicals)
    for (int m : group) r.machineWin[m] *= int(group.size());
  for (int win : r.machineWin) r.total += win;
  return r;
}

}  // namespace vornix
