#include "game/SixMachines.h"

namespace vornix {

SpinResult SettleSpin(const std::array<Line, kMachines>& paylines, int bet) {
  SpinResult r;
  for (int m = 0; m < kMachines; ++m) {
    r.lines[m] = EvaluateLine(paylines[m], bet);
    r.machineWin[m] = r.lines[m].win;
    if (r.machineWin[m] > 0) r.identicals.push_back({m});
  }
  r.identicals =
      MergeIdenticals(std::move(r.identicals), [&](int a, int b) { return paylines[a] == paylines[b]; });
  for (const auto& group : r.identicals)
    for (int m : group) r.machineWin[m] *= int(group.size());
  for (int m = 0; m < kMachines; ++m) r.total += r.machineWin[m];
  return r;
}

}  // namespace vornix
