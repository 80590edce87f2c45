// The two bet buttons, the one entry point of every sound effect, and the
// controller's frame hook (the free-credits blink and the result text's pop-in).
#include <algorithm>
#include <cmath>

#include "game/Game.h"
#include "platform/culture/Culture.h"
#include "platform/engine/World.h"
#include "reels/Blink.h"

namespace vornix {

void Game::OnMaxBet() {
  if (isSpinning) return;
  PlaySound(buttonSound, 1, 0);
  if (_credit > 0) {
    _bet = int(std::min<long long>(MAXBET, _credit));
    if (Node* bet = betNumber.Get()) bet->GetText()->text = _services.culture->FormatN0(_bet);
    StartSpin();
  } else if (!isFreeView) {
    ShowFreeCredits();
  }
}

void Game::OnBetOne() {
  if (isSpinning) return;
  PlaySound(buttonSound, 1, 0);
  _bet = _bet % MAXBET + 1;
  if (Node* bet = betNumber.Get()) bet->GetText()->text = _services.culture->FormatN0(_bet);
}

void Game::PlaySound(const std::shared_ptr<const AudioClip>& clip, float volumn, float delay) {
  if (!isSound || !audioSource) return;
  if (delay > 0) {
    audioSource->clip = clip;
    audioSource->PlayDelayed(delay);
  } else {
    audioSource->PlayOneShot(clip, volumn);
  }
}

void Game::OnFrame() {
  if (!isHourly && !isDaily && !isAdTimed)
    if (Blink* blink = freeCreditBlink.Get()) blink->PauseBlink();
  if (!isRunEffect) return;
  if (timerEffect > 2) {
    if (Node* text = show.Get()) world().DestroyImmediate(text);
    isRunEffect = false;
    return;
  }
  timerEffect += world().time.frameDuration;
  // With reduced motion the text stands at full size for the same time.
  const float f =
      motion() == Motion::Reduced ? 1.0f : std::clamp(2 * (1 - std::fabs(timerEffect - 1)), 0.0f, 1.0f);
  if (Node* text = show.Get()) text->scale = {f, f, f};
}

}  // namespace vornix
