/*
 * Compares game time with a due time on each frame and opens one confirm box when the time has
 * come and the play screen is free. The box answers through a callback, which sets the next due
 * time; until then _isShowing holds back a second box.
 */
#include "game/RealityCheck.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "game/Game.h"
#include "game/SecurityPlayerPrefs.h"
#include "game/statistics/SpinStatistics.h"
#include "platform/culture/Culture.h"
#include "platform/engine/Input.h"
#include "platform/engine/World.h"

namespace vornix {

RealityCheck::RealityCheck(Game& game, int minutes) : _game(game), _period(double(minutes) * 60) {}

void RealityCheck::OnStart() {
  _dueAt = world().time.gameTime + _period;
}

void RealityCheck::OnFrame() {
  // A reminder that falls due during a spin is not lost, since the test runs again on the next
  // frame. The hit test comes last, so it runs only once a reminder is due.
  if (_isShowing || world().time.gameTime < _dueAt || !IsPlayScreenFree()) return;
  Show();
}

bool RealityCheck::IsPlayScreenFree() const {
  if (_game.isSpinning) return false;
  Node* box = _game.buttonBox.Get();
  Node* spin = box ? box->Find("Spin Button") : nullptr;
  if (!spin || !spin->ActiveInHierarchy()) return false;
  return Input::PointerReceiver(Input::HitTest(world(), spin->WorldPosition())) == spin;
}

std::string RealityCheck::Message(long long minutes, long long staked, long long won) const {
  const Culture& culture = *_game.services().culture;
  return "You have been playing for " + culture.FormatPlayTime(minutes) + ".\nThis session you staked " +
         culture.FormatN0(staked) + " credits and won " + culture.FormatN0(won) + ".";
}

void RealityCheck::Show() {
  _isShowing = true;
  // Whole minutes, rounded down: 3659 seconds read as 60.
  const auto minutes = static_cast<long long>(std::floor(world().time.gameTime / 60));
  SpinTotals session;
  if (const SpinStatistics* statistics = _game.services().statistics) session = statistics->Session();
  // The box may outlive this component; the weak handle then drops the answer.
  Weak<RealityCheck> self(this);
  _game.ShowConfirm(
      TITLE, Message(minutes, session.staked, session.won), KEEP_PLAYING, TAKE_A_BREAK,
      [self](bool keepPlaying) {
        if (RealityCheck* check = self.Get()) check->Answer(keepPlaying);
      },
      true, "");
}

void RealityCheck::Answer(bool keepPlaying) {
  _isShowing = false;
  // Counted from the answer, not from the old due time: with a period of 1800, an answer at 1830
  // gives 3630.
  _dueAt = world().time.gameTime + _period;
  if (keepPlaying) return;
  // A host that cannot end the run (a web page) goes on, and the next period with it.
  _game.prefs().Save();
  world().RequestQuit();
}

nlohmann::json RealityCheck::Describe() const {
  return {{"periodSeconds", _period}, {"dueAt", _dueAt}, {"isShowing", _isShowing}};
}

}  // namespace vornix
