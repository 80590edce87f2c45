// The end of a spin: the win sound, paying and saving the result, the highlights of
// the winning symbols, the result text and the roll for the review prompt.
#include <algorithm>

#include "game/Game.h"
#include "game/SaturatingAdd.h"
#include "game/Screens.h"
#include "game/SecurityPlayerPrefs.h"
#include "game/statistics/SpinHistory.h"
#include "game/statistics/SpinStatistics.h"
#include "platform/clock/Clock.h"
#include "platform/culture/Culture.h"
#include "platform/engine/World.h"
#include "platform/random/Random.h"
#include "reels/Effect.h"
#include "reels/Number.h"
#include "reels/Reel.h"

namespace vornix {

void Game::StopSpin() {
  // A player who asked to celebrate only wins that are wins hears and sees nothing
  // festive for a spin that gives back no more than it staked; it pays the same.
  const long long stake = (long long)MACHINE * _bet;
  // With a bet of 3 on each of 6 machines the stake is 18: a win of 6 or 18 only returns it, while
  // 19 is celebrated.
  const bool isReturnOnly = _services.comfort.celebrateNetWinsOnly && _win > 0 && _win <= stake;
  if (_win > 0 && !isReturnOnly) PlaySound(winSound, 0.3f, 0);
  UpdateResult();
  // A losing spin ends here. After a win isSpinning stays true until OnCountUpComplete clears it.
  if (_win == 0) {
    isSpinning = false;
    return;
  }
  // Set before the tasks below are started, because RunLineEffect ends at once when it finds this
  // false.
  isRunLineEffect = true;
  int tMin = 100;
  for (int m = 0; m < MACHINE; ++m) {
    // The lowest type on a machine decides its highlight, and the lowest over all machines decides
    // the result word.
    const int t = *std::min_element(_winType[m].begin(), _winType[m].end());
    if (t <= 99) {
      StartTask(RunLineEffect(m, 0));
      // Types below 5 repeat the cover effect 5 times, 5 to 7 three times, and 8 to 99 twice.
      const int repeat = t < 5 ? 5 : t < 8 ? 3 : 2;
      if (Effect* cover = _covers[m].Get()) cover->RunEffect("Images/machine_cover_on", repeat);
    }
    tMin = std::min(tMin, t);
  }
  std::string picture;
  if (!_identicals.empty()) {
    static const char* kGroups[] = {"",
                                    "",
                                    "Images/txt_twins",
                                    "Images/txt_triplets",
                                    "Images/txt_quadruplets",
                                    "Images/txt_quintuplets",
                                    "Images/txt_sextuplets"};
    // Identical machines take precedence over the win type. The last group's size is the index, so
    // 3 gives triplets, and the cap of 6 keeps the index inside the table.
    picture = kGroups[std::min<size_t>(_identicals.back().size(), 6)];
  } else if (tMin == 1) {
    picture = "Images/txt_super";
  } else if (tMin == 2) {
    picture = "Images/txt_triple";
  } else if (tMin >= 3 && tMin <= 5) {
    picture = "Images/txt_awesome";
  }
  // The plain text replaces the result word only; the line and cover highlights above have already
  // been started for this win.
  if (isReturnOnly) {
    ShowReturned(stake);
  } else if (!picture.empty() && gameView) {
    auto text = CreateImage("", picture, {0, 0}, ImageType::Simple);
    text->scale = {0, 0, 0};
    show = gameView->AddChild(std::move(text));
    timerEffect = 0;
    isRunEffect = true;
  }
  // Comes after `show` is set, since the screens put the result's plate under that node.
  if (_screens) _screens->ShowRoundWin();
}

void Game::ShowReturned(long long stake) {
  if (!gameView) return;
  const auto amount = [this](long long value) {
    return _services.culture ? _services.culture->FormatN0(value) : std::to_string(value);
  };
  // Where the result word would be, for as long as it would stay.
  auto text = CreateLabel("Returned Text", COMMON_FONT, "Returned " + amount(_win) + " of " + amount(stake),
                          34, Color{0.92f, 0.92f, 0.92f, 1}, {340, 56}, TextAnchor::MiddleCenter, 1);
  // Keeps the label from catching presses meant for whatever lies beneath it.
  text->GetText()->raycastTarget = false;
  // Its backing is the result word's plate, which ShowRoundWin puts under `show`.
  text->scale = {0, 0, 0};
  show = gameView->AddChild(std::move(text));
  timerEffect = 0;
  isRunEffect = true;
}

// Runs for losing spins too, so the spin count, bet and reel positions are saved whatever the
// result. The credit total stops at its type's limit instead of overflowing.
void Game::UpdateResult() {
  _credit = SaturatingAdd<long long>(_credit, _win);
  _spinCount = SaturatingAdd(_spinCount, 1);
  if (creditNumber) creditNumber->SetNumberWithAnimation(_credit, [this] { OnCountUpComplete(); });
  if (winNumber) winNumber->SetNumber(_win);
  SecurityPlayerPrefs& store = prefs();
  // Read before the new total is stored, because ReportWins adds _win itself: with 500 saved and a
  // win of 20, 520 is stored and 500 + 20 is reported.
  const long long total = store.Get(saved::WinAll);
  store.Set(saved::Credit, _credit);
  store.Set(saved::WinAll, SaturatingAdd<long long>(total, _win));
  store.Set(saved::Bet, _bet);
  store.Set(saved::SpinCount, _spinCount);
  for (int m = 0; m < MACHINE; ++m) {
    const auto& p = _reelIndex[m];
    store.Set(*saved::kReels[m],
              std::to_string(p[0]) + "|" + std::to_string(p[1]) + "|" + std::to_string(p[2]));
  }
  // Written in this frame's commit with the credits above.
  if (_services.statistics) _services.statistics->SettleSpin(_win);
  RecordHistory();
  // ReportWins uses the game services client without a null check; this test guarantees there is
  // one.
  if (!IsSignedIn()) return;
  ReportWins(total);
}

void Game::RecordHistory() {
  if (!_services.history) return;
  HistoryEntry entry;
  if (_services.clock) {
    using namespace std::chrono;
    entry.utcSeconds = duration_cast<seconds>(_services.clock->UtcNow().time_since_epoch()).count();
    entry.localSeconds = duration_cast<seconds>(_services.clock->LocalNow().time_since_epoch()).count();
  }
  entry.bet = _bet;
  entry.stake = std::int64_t(MACHINE) * _bet;
  entry.won = _win;
  // The size checks leave an entry's line at its initial value where a machine or reel has no
  // symbols, instead of reading past the end.
  for (int m = 0; m < MACHINE && m < (int)_reelItem.size(); ++m)
    for (int r = 0; r < REEL_COUNT && r < (int)_reelItem[m].size(); ++r)
      if (PAYLINE[0][r] < (int)_reelItem[m][r].size()) entry.lines[m][r] = _reelItem[m][r][PAYLINE[0][r]];
  _services.history->Record(entry);
}

void Game::OnCountUpComplete() {
  // A count-up that ends after a losing spin finds the flag already cleared, so it makes no review
  // roll.
  if (!isSpinning) return;
  isSpinning = false;
  // Stops the repeating line highlights: each task sees this the next time it starts.
  isRunLineEffect = false;
  const int r = _services.random->Range(0, 100);
  // After more than 30 spins, a roll below 5 is enough, and a win of 50 or more raises the limit
  // to 10. A roll of 7 therefore asks after a win of 60 but not after one of 40.
  ShowReview(!isReview && _spinCount > 30 && (r < 5 || (r < 10 && _win >= 50)));
}

// Marks the winning symbols, waits half a second and starts itself again, until isRunLineEffect is
// cleared.
Task Game::RunLineEffect(int machine, int payline) {
  if (!isRunLineEffect) co_return;
  const auto& marks = _paylineWin[machine][payline];
  // Without this a machine with no winning symbol would keep restarting with nothing to show.
  if (std::none_of(marks.begin(), marks.end(), [](int mark) { return mark == 1; })) co_return;
  for (int r = 0; r < REEL_COUNT; ++r)
    if (marks[r] == 1)
      if (Reel* reel = _reels[machine][r].Get()) reel->RunEffect(PAYLINE[payline][r] - 1);
  co_await Seconds(0.5f);
  StartTask(RunLineEffect(machine, 0));
}

}  // namespace vornix
