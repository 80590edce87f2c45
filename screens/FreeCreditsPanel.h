#pragma once
// The free-credits panel: the hourly, daily and video bonuses with their countdowns,
// and the player's credits. One opening is one object; its buttons, countdowns and the
// rewarded-ad callback share it, so it is gone with the panel's tree.
#include <chrono>
#include <memory>
#include <string>

#include "game/SavedKeys.h"
#include "platform/clock/Clock.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Node.h"

namespace vornix {

class Game;
class Number;
class RewardedAdsScript;

class FreeCreditsPanel : public std::enable_shared_from_this<FreeCreditsPanel> {
 public:
  // Builds the panel under the cover layer unless one is open or closing.
  static void Open(Game& game);

 private:
  // The countdown, caption and button of one bonus.
  struct BonusLine {
    Weak<Node> timer, label, button;
  };
  // What the hourly and daily bonuses differ in, on the panel and when collected.
  struct TimedBonus {
    const char* name;   // of the offer's text node; its timer and label add "Timer", "Label"
    std::string offer;  // the text above the button
    float offerY, buttonY;
    bool Game::*flag;
    TimePoint Game::*time;
    BonusLine FreeCreditsPanel::*line;
    const SavedKey<SavedDateTime>* key;
    int reward;
    std::chrono::seconds wait;
    float tickVolume;
    int notification;
    std::string title;
  };
  static TimedBonus Hourly();
  static TimedBonus Daily();

  explicit FreeCreditsPanel(Game& game) : _game(game) {}

  void Build(Node& root, Node& box);
  void BuildTimedBonus(Node& box, const TimedBonus& bonus, TimePoint now);
  // Counts down to `target` and decides, with the opening's single `now`, whether
  // the bonus is ready.
  void StartCountdown(BonusLine FreeCreditsPanel::*line, bool Game::*flag, TimePoint target,
                      const std::string& prefix, const char* format);
  void Decide(BonusLine& line, bool Game::*flag, TimePoint target, TimePoint now);
  static void Show(BonusLine& line, bool ready);
  void OnReady(BonusLine& line, bool Game::*flag);
  void OnTimedBonus(const TimedBonus& bonus);
  void OnVideo();
  void OnReward();
  void OnCollect();
  // Back to waiting for `target` after a collect; the free-credits glow pauses when
  // no bonus is left ready.
  void Restart(BonusLine& line, TimePoint target);
  void FlyCoinsToCounter(const Weak<Node>& button) const;
  void OnClose();
  void OnClosing();

  // The state of one opening.
  Weak<Node> popup;
  bool isAdWatched = false;
  Weak<Node> bg;
  BonusLine hourly;  // hourlyBonusTimer, hourlyBonusLabel, hourlyButton
  Weak<Number> credits;
  BonusLine daily;
  BonusLine video;  // rewardedAdTimer, rewardedAdLabel, rewardedAdButton
  Weak<RewardedAdsScript> rewardedAd;
  Game& _game;
};

}  // namespace vornix
