/*
 * Shows three bonuses that become ready on a countdown, pays them out and runs what follows when
 * the panel closes. Open builds everything from one clock reading; after that, timers and buttons
 * drive it. For each bonus a flag in Game says whether it can be collected, a time in Game says
 * when it is next due, and a BonusLine holds the nodes that show this. A payout moves the time
 * forward, saves it with the credits, clears the flag and restarts the countdown. Closing takes
 * two steps, OnClose and OnClosing, with an interstitial between them unless a video was watched.
 */
#include "screens/FreeCreditsPanel.h"

#include <cstdio>

#include "ads/RewardedAdsScript.h"
#include "game/BonusTimes.h"
#include "game/Game.h"
#include "game/SaturatingAdd.h"
#include "game/SecurityPlayerPrefs.h"
#include "platform/engine/World.h"
#include "platform/random/Random.h"
#include "reels/Blink.h"
#include "reels/Number.h"
#include "reels/Timer.h"
#include "screens/Coins.h"
#include "screens/ScreenParts.h"

namespace vornix {
namespace {

constexpr Color kNumberRed{1, 0, 0, 1};
constexpr Color kNumberOutline{0.5882353f, 0, 0, 1};
constexpr Color kCountdownOutline{0.39215687f, 0.3529412f, 0.3529412f, 0.3f};

// The pattern must hold exactly one %d and no other conversion. The result is cut at 95 bytes, and
// the emoji in some patterns take several bytes each, so longer texts need a larger buffer.
std::string WithAmount(const char* pattern, int amount) {
  char text[96];
  std::snprintf(text, sizeof text, pattern, amount);
  return text;
}

// What a countdown shows before its timer takes over: unpadded hours for the hourly
// and daily bonuses, unpadded minutes for the video bonus.
std::string FirstCountdownText(TimePoint target, TimePoint now, bool withHours) {
  using namespace std::chrono;
  // Fractions of a second are dropped, and a target already past shows the time since it. With
  // 3725 s left, h is 1, m is 2 and s is 5: "1:02:05" with hours, "Next Ad in 2:05" without, where
  // the hour is left out.
  auto left = duration_cast<seconds>(target - now);
  if (left < seconds::zero()) left = -left;
  const long long h = duration_cast<hours>(left).count() % 24;
  const long long m = duration_cast<minutes>(left).count() % 60;
  const long long s = left.count() % 60;
  char text[48];
  if (withHours)
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", h, m, s);
  else
    std::snprintf(text, sizeof text, "Next Ad in %lld:%02lld", m, s);
  return text;
}

// The line of text above a bonus and its button, still without a click handler.
Node& BonusButton(Node& popup, const std::string& textName, const std::string& text, float textY,
                  const std::string& name, const char* picture, float y) {
  Resources& resources = ui::ResourcesOf(popup);
  Place(popup, Caption(resources, textName, text, 30, Game::TEXT_COLOR, {500, 100}), {0, textY});
  return *Place(popup, ui::CreateButton(resources, name, picture, {350, 70}, nullptr, "", ""), {0, y});
}

Node* HoursCountdown(Node& button, const std::string& name, const std::string& text) {
  auto label = ui::CreateLabel(ui::ResourcesOf(button), name, Game::NUMBER_FONT, text, 40, Game::FADE_COLOR,
                               {400, 100}, TextAnchor::MiddleCenter, 1);
  label->AddOutline().effectColor = kCountdownOutline;
  return Place(button, std::move(label), {0, 5});
}

}  // namespace

// The flag, time, line and key are pointers to members or to a key, not values, so one code path
// serves both bonuses and reads the game's current state whenever it runs.
FreeCreditsPanel::TimedBonus FreeCreditsPanel::Hourly() {
  return {"Hourly",
          WithAmount("Collect free %d CREDITS every hour!", Game::HOURLY_REWARD),
          140,
          60,
          &Game::isHourly,
          &Game::hourlyDateTime,
          &FreeCreditsPanel::hourly,
          &saved::hourly,
          Game::HOURLY_REWARD,
          kHourlyWait,
          0.5f,
          101,
          "💎Free Credits🎁 are now available!"};
}

FreeCreditsPanel::TimedBonus FreeCreditsPanel::Daily() {
  return {"Daily",
          WithAmount("Collect free %d CREDITS every day!", Game::DAILY_REWARD),
          -40,
          -120,
          &Game::isDaily,
          &Game::dailyDateTime,
          &FreeCreditsPanel::daily,
          &saved::daily,
          Game::DAILY_REWARD,
          kDailyWait,
          1.0f,
          102,
          WithAmount("💎%d Bonus Credits🎁 are now available!", Game::DAILY_REWARD)};
}

// isFreeView is set only once the frame exists, so a failed opening can be tried again. It stays
// set until the end of OnClosing, which also blocks a new panel while an interstitial is up.
void FreeCreditsPanel::Open(Game& game) {
  if (game.isFreeView) return;
  const auto [root, box] = BuildModalFrame(game, "FreeView", {540, 800}, {0, 0});
  if (!root) return;
  game.isFreeView = true;

  // Build calls shared_from_this, which needs a shared_ptr to own the object already. The
  // constructor is private, hence the plain new. When this local pointer goes, the handlers set up
  // in Build keep the object alive.
  std::shared_ptr<FreeCreditsPanel> self(new FreeCreditsPanel(game));
  self->bg = root;
  self->popup = box;
  self->isAdWatched = false;
  self->Build(*root, *box);
}

void FreeCreditsPanel::Build(Node& root, Node& box) {
  Game& game = _game;
  auto self = shared_from_this();
  Place(box, game.CreateImage("Title", "Images/txt_free_credits", {0, 0}, ImageType::Simple), {0, 400});
  // Close hangs on the root rather than the box, so destroying the popup in OnClose does not take
  // the button whose handler is running.
  Place(root,
        game.CreateButton(
            "Close", "Images/bt_close", {0, 0}, [self] { self->OnClose(); }, "", ""),
        {270, 400});

  Node& creditBox = *Place(
      box, game.CreateImage("Credits", "Images/number_bg", {253, 55}, Color::White(), ImageType::Sliced),
      {0, 250});
  auto number = game.CreateLabel("Credit Number", Game::NUMBER_FONT, "", 45, kNumberRed, {210, 100},
                                 TextAnchor::MiddleRight, 1);
  number->AddOutline().effectColor = kNumberOutline;
  Number& counter =
      Place(creditBox, std::move(number), {0, 5})->AddComponent<Number>(*game.services().culture);
  counter.SetNumber(game._credit);
  credits = &counter;
  Place(creditBox, Caption(game, "Credits Label", "CURRENT CREDITS", 25, Game::TEXT_COLOR, {200, 100}),
        {0, 42});

  // One reading of the clock decides all three bonuses.
  const TimePoint now = game.services().clock->UtcNow();

  BuildTimedBonus(box, Hourly(), now);
  BuildTimedBonus(box, Daily(), now);

  Node& videoAt =
      BonusButton(box, "RewardAd", WithAmount("Watch a Video ad\nand get free %d CREDITS!", Game::AD_REWARD),
                  -230, "RewardAdButton", "Images/bt_green", -320);
  // The same steps as BuildTimedBonus, written out because the video bonus has another countdown
  // format and its click leads to an ad instead of straight to a payout.
  video.button = &videoAt;
  video.timer = Place(videoAt,
                      Caption(game, "RewardAdTimer", FirstCountdownText(game.videoAdDateTime, now, false), 35,
                              Game::FADE_COLOR, {260, 100}),
                      {0, 5});
  ButtonCaption(videoAt, "RewardAdLabel", WithAmount("WATCH AD & GET %d", Game::AD_REWARD), 400);
  video.label = videoAt.Find("RewardAdLabel");
  StartCountdown(&FreeCreditsPanel::video, &Game::isAdTimed, game.videoAdDateTime, "Next Ad in ",
                 Timer::MINUTES_SECONDS);
  // A fresh component, with fresh loads, for every opening.
  rewardedAd = &game.AttachRewardedAds(videoAt).LoadAd();
  videoAt.GetButton()->onClick = [self] { self->OnVideo(); };
  // Has to follow StartCountdown, since Decide looks up the Timer added there.
  Decide(video, &Game::isAdTimed, game.videoAdDateTime, now);
}

// A timed bonus's offer, button, countdown and caption. The daily button's node bears
// the hourly one's name.
void FreeCreditsPanel::BuildTimedBonus(Node& box, const TimedBonus& bonus, TimePoint now) {
  const std::string name = bonus.name;
  const TimePoint target = _game.*bonus.time;
  // A reference into the panel: the nodes stored here are the ones StartCountdown, Show and
  // Restart find later through the same member pointer.
  BonusLine& line = this->*bonus.line;
  Node& at =
      BonusButton(box, name, bonus.offer, bonus.offerY, "HourlyButton", "Images/bt_blue", bonus.buttonY);
  line.button = &at;
  line.timer = HoursCountdown(at, name + "Timer", FirstCountdownText(target, now, true));
  ButtonCaption(at, name + "Label", WithAmount("Get %d Credits", bonus.reward), 400);
  line.label = at.Find(name + "Label");
  StartCountdown(bonus.line, bonus.flag, target, "", Timer::HOURS_MINUTES_SECONDS);
  // Copies the bonus into the handler. The parameter refers to a temporary made in Build, which is
  // gone long before the first click.
  at.GetButton()->onClick = [self = shared_from_this(), bonus] { self->OnTimedBonus(bonus); };
  Decide(line, bonus.flag, target, now);
}

// The line's timer node must be set before this call, as it is used unchecked. The callback keeps
// member pointers and resolves them against the shared panel when the countdown ends.
void FreeCreditsPanel::StartCountdown(BonusLine FreeCreditsPanel::*line, bool Game::*flag, TimePoint target,
                                      const std::string& prefix, const char* format) {
  auto self = shared_from_this();
  Node& text = *((*this).*line).timer;
  text.AddComponent<Timer>(*_game.services().clock)
      .SetTimer(
          target, &text, [self, line, flag] { self->OnReady((*self).*line, flag); }, prefix, format);
}

void FreeCreditsPanel::Decide(BonusLine& line, bool Game::*flag, TimePoint target, TimePoint now) {
  // A countdown that has already run out means the bonus is ready, also when it fell
  // due at `now` itself; otherwise the button would wait for a countdown that is over.
  const Timer* countdown = line.timer ? line.timer->GetComponent<Timer>() : nullptr;
  const bool ready = target < now || (countdown && countdown->Status() < 0);
  // Overwrites whatever the flag held before this opening. OnTimedBonus and OnVideo test the same
  // flag before they act.
  _game.*flag = ready;
  Show(line, ready);
}

// The countdown and the caption share the button's face, so exactly one of them is enabled. This
// changes the display only; callers set the game's flag themselves. Each handle is checked because
// the nodes may already be gone.
void FreeCreditsPanel::Show(BonusLine& line, bool ready) {
  if (Node* at = line.timer.Get()) at->GetText()->enabled = !ready;
  if (Node* at = line.label.Get()) at->GetText()->enabled = ready;
  if (Node* at = line.button.Get()) at->GetButton()->interactable = ready;
}

// Reached from a bonus's Timer while the panel is open, so a bonus can become collectable without
// reopening it.
void FreeCreditsPanel::OnReady(BonusLine& line, bool Game::*flag) {
  _game.*flag = true;
  Show(line, true);
  if (Blink* blink = _game.freeCreditBlink.Get()) blink->ResumeBlink();
}

void FreeCreditsPanel::OnTimedBonus(const TimedBonus& bonus) {
  Game& game = _game;
  if (!(game.*bonus.flag)) return;
  game.PlaySound(game.creditSound, 1, 0.1f);
  game.PlaySound(game.buttonSound, 1, 0);

  Clock& clock = *game.services().clock;
  TimePoint& time = game.*bonus.time;
  // `time` refers to the field in Game, so this changes the game's own due time. The wait counts
  // from the collection, not from the old due time: with a wait of one hour, a bonus due at 10:00
  // and collected at 10:25 is next due at 11:25.
  time = clock.UtcNow() + bonus.wait;
  game.prefs().Set(*bonus.key, time);

  game._credit = SaturatingAdd<long long>(game._credit, bonus.reward);
  // The main counter jumps to the new total, while the panel's counter runs up to it with sound.
  if (Number* main = game.creditNumber.Get()) main->SetNumber(game._credit);
  const float volume = bonus.tickVolume;
  if (Number* counter = credits.Get())
    counter->SetNumberWithAnimation(game._credit, {},
                                    [&game, volume] { game.PlaySound(game.creditSound, volume, 0); });
  game.prefs().Set(saved::Credit, game._credit);
  FlyCoinsToCounter((this->*bonus.line).button);

  // Whole seconds until the new bonus time, both sides in UTC.
  const auto delay = std::chrono::duration_cast<std::chrono::seconds>(time - clock.UtcNow()).count();
  // The clock is read again for the delay and the rest is cut to whole seconds, so a wait of 3600
  // s usually gives 3599 here.
  game.SendNotification(bonus.notification, delay, bonus.title, "💎Tap to Play!");

  // Must come before Restart, which pauses the glow only if it finds all three flags false.
  game.*bonus.flag = false;
  Restart(this->*bonus.line, time);
}

// A paid bonus shows as coins flying from its button to the panel's counter.
void FreeCreditsPanel::FlyCoinsToCounter(const Weak<Node>& button) const {
  // Without the button or the counter there is no flight; the credits have been added by then
  // either way.
  const Number* counter = credits.Get();
  if (const Node* from = button.Get(); from && counter) FlyCoins(_game, *from, counter->node());
}

void FreeCreditsPanel::Restart(BonusLine& line, TimePoint target) {
  Show(line, false);
  // Reuses the Timer from StartCountdown, so its callback to OnReady stays in place for the next
  // round.
  if (Node* at = line.timer.Get())
    if (Timer* countdown = at->GetComponent<Timer>()) countdown->Reset(target);
  if (!_game.isHourly && !_game.isDaily && !_game.isAdTimed)
    if (Blink* blink = _game.freeCreditBlink.Get()) blink->PauseBlink();
}

void FreeCreditsPanel::OnVideo() {
  Game& game = _game;
  if (!game.isAdTimed) return;
  game.PlaySound(game.buttonSound, 1, 0);
  RewardedAdsScript* ad = rewardedAd.Get();
  // Without a loaded ad nothing is paid and the flag stays set, so the button can be pressed again
  // later.
  if (!ad || !ad->IsLoaded()) {
    game.ShowAlert("Not Ready", "Video Ads not ready yet. Please try a little later.", "OK", nullptr, true,
                   "");
    return;
  }
  // Every answer grants the bonus, also a failed or skipped show.
  ad->ShowAd([self = shared_from_this()](bool) { self->OnReward(); });
}

// Adds and saves the credits and the next due time as soon as the ad answers, before the alert is
// confirmed, so leaving the game at the alert does not lose the reward. The counters and the
// button change later, in OnCollect.
void FreeCreditsPanel::OnReward() {
  Game& game = _game;
  game._credit = SaturatingAdd<long long>(game._credit, Game::AD_REWARD);
  game.prefs().Set(saved::Credit, game._credit);
  game.videoAdDateTime = game.services().clock->UtcNow() + kVideoWait;
  game.prefs().Set(saved::video, game.videoAdDateTime);
  game.ShowAlert(
      "CREDITS<i>!</i>", WithAmount("You've earned %d credits.", Game::AD_REWARD), "COLLECT",
      [self = shared_from_this()] { self->OnCollect(); }, true, "Images/icon_cherry");
  isAdWatched = true;
}

// Adds no credits: OnReward has done that. This brings both counters up to the total and puts the
// video bonus back to waiting for the time set there.
void FreeCreditsPanel::OnCollect() {
  Game& game = _game;
  game.PlaySound(game.creditSound, 1, 0.1f);
  if (Number* main = game.creditNumber.Get()) main->SetNumber(game._credit);
  if (Number* counter = credits.Get())
    counter->SetNumberWithAnimation(game._credit, {}, [&game] { game.PlaySound(game.creditSound, 1, 0); });
  FlyCoinsToCounter(video.button);
  game.isAdTimed = false;
  Restart(video, game.videoAdDateTime);
}

void FreeCreditsPanel::OnClose() {
  Game& game = _game;
  game.PlaySound(game.buttonSound, 1, 0);
  // Only the box goes here; the root stays until OnClosing. Handles to nodes inside the box may be
  // empty from now on, which is why the code using them checks first.
  Destroy(popup.Get());
  // Sets the main counter to the full total whatever state the panel's own counter was in.
  if (Number* main = game.creditNumber.Get()) main->SetNumber(game._credit);
  // A player who has just watched a video is spared a second ad.
  if (isAdWatched)
    OnClosing();
  else
    game.ShowInterstitial([self = shared_from_this()] { self->OnClosing(); });
}

void FreeCreditsPanel::OnClosing() {
  Game& game = _game;
  Random& random = *game.services().random;
  // The alarm is offered only if a timed bonus is still waiting, the roll is 32 or less and
  // notifications are not yet permitted. With both bonuses ready the roll is skipped, so the
  // number of draws from the game's generator varies.
  const bool noAlarm =
      (game.isDaily && game.isHourly) || random.Range(0, 100) > 32 || game.HasNotificationPermission();
  if (!noAlarm) {
    // The answer handler captures nothing of the panel, because the box outlives it: the panel's
    // root is destroyed a few lines below.
    game.ShowConfirm(
        "Free Credits Alarm<i>!</i>", "You can get notified when the next Free Credits are available.",
        "TURN ON", "CLOSE",
        [](bool turnOn) {
          if (turnOn) Game::OpenNotificationSettings();
        },
        true, "Images/icon_alarm");
  } else {
    // "PlayCount" is never written by the game; only a store that already holds it
    // can lead to the prompt here.
    const bool ask = !game.isReview && random.Range(0, 100) <= 4 && game.prefs().Get(saved::PlayCount) > 50;
    // A roll of 4 passes and 5 does not; a stored count of 51 passes and 50 does not. The prompt
    // is considered only when no alarm was offered, so the two do not appear together.
    game.ShowReview(ask);
  }
  Destroy(bg.Get());
  game.isFreeView = false;
}

}  // namespace vornix
