#include "game/SixMachines.h"

namespace vornix {

SpinResult SettleSpin(const std::array<Line, kMachines>& paylines, int bet) {
  SpinResult r;
  for (int m = 0; m < kMachines; ++m) {
    r.lines[m] = EvaluateLine(paylines[m], bet);
    if (r.lines[m].win > 0) r.identicals.push_back({m});
  }
  r.identicals =
      MergeIdenticals(std::move(r.identicals), [&](int a, int b) { return paylines[a] == paylines[b]; });
  const SpinWins wins = SettleWins(paylines, bet);
  r.machineWin = wins.machineWin;
  r.total = wins.total;
  return r;
}

}  // namespace vornix
