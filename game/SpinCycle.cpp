// The spin cycle: the stake, every reel's target drawn and the result fixed before
// any reel moves, then the reels set in motion and stopped machine by machine.
#include "game/Game.h"
#include "game/SecurityPlayerPrefs.h"
#include "game/SixMachines.h"
#include "game/SpinDraw.h"
#include "game/WinRules.h"
#include "game/statistics/SpinStatistics.h"
#include "platform/engine/World.h"
#include "platform/random/Random.h"
#include "reels/Number.h"
#include "reels/Reel.h"

namespace vornix {

// Takes the stake and fixes the whole result, then hands over to SpinReels. A call while
// isSpinning is set, or without enough credit for six machines, returns before any credit is
// taken.
void Game::StartSpin() {
  if (isSpinning) return;
  PlaySound(buttonSound, 1, 0);
  if (Node* table = payTable.Get()) table->GetImage()->enabled = false;
  if (Node* toggle = upDown.Get())
    toggle->GetImage()->sprite = world().resources().LoadPicture("Images/bt_down");

  const long long stake = 6LL * _bet;
  if (_credit <= 0 || _credit < stake) {
    if (!isFreeView) ShowFreeCredits();
    return;
  }
  _credit -= stake;
  isSpinning = true;
  _spinCount = prefs().Get(saved::SpinCount);
  _win = 0;
  _identicals.clear();
  if (creditNumber) creditNumber->SetNumber(_credit);
  if (winNumber) winNumber->SetNumber(0);

  Random& random = *_services.random;
  // The stake must already be off _credit, because the credit tests compare what is left: at bet
  // 1, 65 credits become 59, which is below 60 and starts a streak if none is running.
  const int threshold = DrawLuckyThreshold(random, _luckyTimer, _credit, _spinCount, _bet);
  if (_services.statistics) _services.statistics->StartSpin(_bet, threshold);

  static_assert(MACHINE == kMachines);
  // Every target is drawn before SpinReels takes its sound and timing draws from the same
  // generator; swapping them would change the results of a seeded run.
  const auto stops = DrawSpin(random, threshold);
  const int n = STRIP_LENGTH;
  std::array<Line, MACHINE> paylines{};
  std::array<int, MACHINE> lineWin{};
  for (int m = 0; m < MACHINE; ++m) {
    _reelIndex[m] = stops[m];
    _reelItem[m].clear();
    for (int r = 0; r < REEL_COUNT; ++r) {
      const int p = _reelIndex[m][r];
      // The three visible rows around the target, wrapping at the strip's ends: p = 0 shows
      // positions 29, 0 and 1. Adding n - 1 instead of subtracting 1 keeps the index from going
      // negative.
      _reelItem[m].push_back({REEL[r][(p + n - 1) % n], REEL[r][p], REEL[r][(p + 1) % n]});
      paylines[m][r] = _reelItem[m][r][PAYLINE[0][r]];
    }
    lineWin[m] = GetWin(_reelItem[m], _paylineWin[m], _winType[m], PAYLINES, _bet);
  }
  const WinningGroups groups = GroupWinningLines(paylines, lineWin);
  _machineWin.assign(groups.machineWin.begin(), groups.machineWin.end());
  _identicals = groups.identicals;
  _win = groups.total;

  SpinReels();
}

// Starts every reel but schedules a stop for reel 0 of each machine alone; OnReelBroken passes the
// stop on to reels 1 and 2.
void Game::SpinReels() {
  Random& random = *_services.random;
  if (isSound && reelSource && !reelSound.empty()) {
    reelSource->clip = reelSound[random.Range(0, int(reelSound.size()))];
    reelSource->Play();
  }
  for (int m = 0; m < MACHINE; ++m) {
    for (int r = 0; r < REEL_COUNT; ++r) {
      if (Reel* reel = _reels[m][r].Get()) reel->SpinReel(float(r) * 0.2f);
      _reelStatus[m][r] = 1;
    }
    _machineStatus[m] = 1;
    // Range excludes its upper bound, so k is 20 to 29 and the first stop is given a delay of 0.6
    // to 0.87, drawn separately for each machine.
    const int k = random.Range(20, 30);
    if (Reel* first = _reels[m][0].Get()) first->StopReel(float(k) * 0.03f, _reelIndex[m][0]);
  }
}

// Reels 0 and 1 each schedule the next reel's stop, at the target StartSpin fixed; reel 2 has no
// successor. With gap 20 and k = 5 the delay is 25 * 0.03 = 0.75.
void Game::OnReelBroken(int machine, int gap, int index) {
  if (index > 1) return;
  const int k = _services.random->Range(5, 8);
  if (Reel* next = _reels[machine][index + 1].Get())
    next->StopReel(float(gap + k) * 0.03f, _reelIndex[machine][index + 1]);
}

// Clears the reel's status before scanning, so the last reel to stop finds its machine done, and
// the last machine to finish calls StopSpin.
void Game::OnReelStopped(int machine, int index) {
  PlaySound(stopSound, 1, 0);
  _reelStatus[machine][index] = 0;
  for (int status : _reelStatus[machine])
    if (status == 1) return;
  if (isSound && reelSource) reelSource->Stop();
  _machineStatus[machine] = 0;
  for (int status : _machineStatus)
    if (status != 0) return;
  StopSpin();
}

// Returns the summed win of the paylines and overwrites both output vectors with each line's marks
// and type. PAYLINE[i][r] picks the row that line i reads on reel r.
int Game::GetWin(const std::vector<std::vector<int>>& reel_item, std::vector<std::vector<int>>& payline_win,
                 std::vector<int>& win_type, int payline, int bet) const {
  win_type.assign(payline, 0);
  payline_win.resize(payline);
  int total = 0;
  for (int i = 0; i < payline; ++i) {
    std::array<int, REEL_COUNT> line{};
    for (int r = 0; r < REEL_COUNT; ++r) line[r] = reel_item[r][PAYLINE[i][r]];
    const LineResult result = EvaluateLine(line, bet);
    win_type[i] = result.winType;
    payline_win[i].assign(result.marks.begin(), result.marks.end());
    total += result.win;
  }
  return total;
}

}  // namespace vornix
