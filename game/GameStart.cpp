// Game state and start-up: the saved state is loaded once, in the start hook.
#include <charconv>

#include "game/BonusTimes.h"
#include "game/CrossPromotionBanner.h"
#include "game/Game.h"
#include "game/SaturatingAdd.h"
#include "game/Screens.h"
#include "game/SecurityPlayerPrefs.h"
#include "game/WinRules.h"
#include "platform/culture/Culture.h"
#include "platform/culture/NumberText.h"
#include "platform/engine/World.h"
#include "services/GPGSIds.h"
#include "services/Logger.h"
#include "services/NotificationScheduler.h"

namespace vornix {
namespace {

// Parses one "|"-separated part as an int; false when it is not a whole number.
bool ParseInt(std::string_view text, int& out) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && p == text.data() + text.size() && !text.empty();
}

// Strip positions of one machine; a stored text that is not three valid positions
// gives the default positions rather than an out-of-range reel.
std::array<int, Game::REEL_COUNT> ParseReelPositions(const std::string& text) {
  std::array<int, Game::REEL_COUNT> out{10, 0, 6};
  std::array<int, Game::REEL_COUNT> parsed{};
  std::string_view rest = text;
  for (int r = 0; r < Game::REEL_COUNT; ++r) {
    auto bar = rest.find('|');
    if (!ParseInt(rest.substr(0, bar), parsed[r]) || parsed[r] < 0 || parsed[r] >= Game::STRIP_LENGTH)
      return out;
    if (bar == std::string_view::npos) {
      if (r < Game::REEL_COUNT - 1) return out;
      rest = {};
    } else {
      rest.remove_prefix(bar + 1);
    }
  }
  return parsed;
}

// A stored bonus time further ahead than its wait (the clock was moved back) becomes
// now plus the wait; the caller writes it back.
TimePoint WithinItsWait(std::string_view key, TimePoint stored, TimePoint now, std::chrono::seconds wait) {
  if (stored <= now + wait) return stored;
  const auto ahead = std::chrono::duration_cast<std::chrono::seconds>(stored - now);
  LogError("the saved \"" + std::string(key) + "\" bonus time lies " + std::to_string(ahead.count()) +
           " s ahead of the clock, more than its wait of " + std::to_string(wait.count()) +
           " s (the clock was set back?); it is taken as now plus the wait");
  return now + wait;
}

}  // namespace

Game::Game(GameSceneRefs refs, GameServices services)
    : buttonSound(std::move(refs.buttonSound)),
      stopSound(std::move(refs.stopSound)),
      winSound(std::move(refs.winSound)),
      creditSound(std::move(refs.creditSound)),
      reelSound(std::move(refs.reelSound)),
      _services(std::move(services)),
      _videoAds(refs.videoAds),
      _adMob(refs.adMob) {
  if (refs.screens) _screens = refs.screens(*this);
  if (refs.banner) _banner = refs.banner(*this);
  if (_services.clock && _services.random)
    _notifier =
        std::make_unique<NotificationScheduler>(_services.notifications, *_services.clock, *_services.random);
  achievementID = {GPGSIds::achievement_super_triple, GPGSIds::achievement_triple_7,
                   GPGSIds::achievement_triple_3bar, GPGSIds::achievement_triple_2bar,
                   GPGSIds::achievement_triple_1bar};
  achievementXID = {GPGSIds::achievement_twins, GPGSIds::achievement_triplets,
                    GPGSIds::achievement_quadruplets, GPGSIds::achievement_quintuplets,
                    GPGSIds::achievement_sextuplets};
}

Game::~Game() = default;

Resources& Game::resources() const {
  return world().resources();
}

std::string Game::DateTimeText(TimePoint utc) const {
  return _services.culture->FormatGeneralDateTime(utc);
}

// A stored date-time that no longer parses (the culture changed, say) reads as the
// key's default, like a missing one.
void Game::LoadSavedState() {
  SecurityPlayerPrefs& store = prefs();
  isSound = store.Get(saved::isSound);
  isReview = store.Get(saved::isReview);

  const TimePoint now = _services.clock->UtcNow();
  hourlyDateTime = WithinItsWait(saved::hourly.name, store.Get(saved::hourly, now), now, kHourlyWait);
  dailyDateTime = WithinItsWait(saved::daily.name, store.Get(saved::daily, now), now, kDailyWait);
  videoAdDateTime = WithinItsWait(saved::video.name, store.Get(saved::video, now), now, kVideoWait);
  store.Set(saved::hourly, hourlyDateTime);
  store.Set(saved::daily, dailyDateTime);
  store.Set(saved::video, videoAdDateTime);

  static_assert(saved::Credit.defaultValue == CREDITS);
  _spinCount = store.Get(saved::SpinCount);
  _credit = store.Get(saved::Credit);
  _bet = store.Get(saved::Bet);
  // A bet outside 1..MAXBET cannot come from the game; treat it like a missing one.
  if (_bet < 1 || _bet > MAXBET) _bet = saved::Bet.defaultValue;

  _win = 0;
  _luckyTimer = 0;
  isSpinning = false;
  isRunEffect = false;
  timerEffect = 0;

  REEL = kReelStrips;
  PAYLINE = {{{1, 1, 1}}};

  _reelItem.assign(MACHINE, std::vector<std::vector<int>>(REEL_COUNT));
  _reelIndex.assign(MACHINE, {});
  _reelStatus.assign(MACHINE, {0, 0, 0});
  _winType.assign(MACHINE, std::vector<int>(1, 0));
  _paylineWin.assign(MACHINE, std::vector<std::vector<int>>(1));
  _machineStatus.assign(MACHINE, 0);
  _machineWin.assign(MACHINE, 0);
  for (int m = 0; m < MACHINE; ++m) _reelIndex[m] = ParseReelPositions(store.Get(*saved::kReels[m]));
  _identicals.clear();
}

void Game::OnStart() {
  LoadSavedState();
  gameView = world().Find("GameView");
  coverView = world().Find("CoverView");
  for (auto& list : _playlines) list.clear();
  for (auto& list : _reels) list.clear();
  InitGameView();

  const int openCount = prefs().Get(saved::OpenCount);
  if (openCount > 0) StartTask(WWWBannerInfo());
  prefs().Set(saved::OpenCount, SaturatingAdd(openCount, 1));

  SignInSilently();
  if (_notifier) _notifier->RegisterChannel();
  StartTask(RequestNotificationPermission());
  SendNotifications();
}

}  // namespace vornix
