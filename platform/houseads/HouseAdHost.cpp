/*
 * Delivers ad answers at the end of a frame, spaces out interstitials and owns the one full-screen
 * ad. Step runs due answers, then held interstitial loads, then updates the ad on screen, so an ad
 * opened by an answer gets its first update in the same step. An interstitial load goes through
 * After and then the held queue; with a cap set, a served one blocks the queue until
 * InterstitialUsed.
 */
#include "platform/houseads/HouseAdHost.h"

#include <cmath>

#include "platform/url/UrlOpener.h"

namespace vornix {

HouseAdHost::HouseAdHost(World& world, HouseAdSettings settings, UrlOpener* urlOpener)
    : _world(world), _settings(std::move(settings)), _urlOpener(urlOpener) {
  // The weak pointer expires with the host, so a frame that ends after its destruction does not
  // reach Step.
  _world.OnEndOfFrame([alive = std::weak_ptr<char>(_alive), this] {
    if (!alive.expired()) Step();
  });
}

HouseAdHost::~HouseAdHost() = default;

void HouseAdHost::After(float seconds, std::function<void()> action) {
  // The frame number stored here keeps an action with no delay from running at the end of the
  // frame that asked for it. A negative delay counts as 0.
  _pending.push_back(
      {_world.time.gameTime + std::max(0.0f, seconds), _world.time.frameCount, std::move(action)});
}

bool HouseAdHost::Fills(HouseAdFormat format) {
  const double fill = _settings.Fill(format);
  const long n = ++_loads[format];
  // With fill 0.4 the products run 0.4, 0.8, 1.2, 1.6, 2.0, so loads 3 and 5 of the first five get
  // an ad. The 1e-9 keeps a product that rounds to just under a whole number from missing its
  // turn.
  return std::floor(double(n) * fill + 1e-9) > std::floor(double(n - 1) * fill + 1e-9);
}

void HouseAdHost::Step() {
  // Answers may ask for more; those wait for a later frame.
  const double now = _world.time.gameTime + 1e-9;
  // Due actions are taken out before any runs, because an action may call After, which grows
  // _pending and would invalidate the iterator.
  std::vector<std::function<void()>> due;
  for (auto it = _pending.begin(); it != _pending.end();) {
    if (it->at <= now && it->afterFrame < _world.time.frameCount) {
      due.push_back(std::move(it->action));
      it = _pending.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& action : due) action();
  AnswerHeldInterstitials();
  if (_fullScreen) _fullScreen->Update(_world.time.gameTime);
}

void HouseAdHost::LoadInterstitial(std::function<bool()> answer) {
  After(_settings.loadDelay, [this, answer = std::move(answer)]() mutable {
    _heldInterstitials.push_back(std::move(answer));
    AnswerHeldInterstitials();
  });
}

bool HouseAdHost::IsInterstitialHeld() const {
  const double cap = _settings.interstitialMinSeconds;
  if (cap <= 0) return false;
  if (_isInterstitialWaiting) return true;
  // With a cap of 30 and an ad opened at 100, loads are held until game time 130.
  return _lastInterstitialAt >= 0 && _world.time.gameTime + 1e-9 < _lastInterstitialAt + cap;
}

void HouseAdHost::AnswerHeldInterstitials() {
  // Oldest first; each answer may serve the one interstitial that holds the rest.
  while (!_heldInterstitials.empty() && !IsInterstitialHeld()) {
    auto answer = std::move(_heldInterstitials.front());
    _heldInterstitials.erase(_heldInterstitials.begin());
    // An answer that served nothing leaves the flag alone, so the next held load gets its turn at
    // once.
    if (answer()) _isInterstitialWaiting = true;
  }
}

void HouseAdHost::InterstitialUsed(bool opened) {
  _isInterstitialWaiting = false;
  // An ad used up without opening frees the queue but does not restart the cap.
  if (opened) _lastInterstitialAt = _world.time.gameTime;
}

bool HouseAdHost::ShowFullScreen(HouseFullScreenAd::Kind kind, HouseFullScreenAd::Events events) {
  if (_fullScreen) return false;
  auto onClosed = std::move(events.onClosed);
  events.onClosed = [this, alive = std::weak_ptr<char>(_alive), onClosed = std::move(onClosed)](bool ended) {
    if (alive.expired()) return;
    _fullScreen.reset();  // the view is gone before anyone hears of it
    if (onClosed) onClosed(ended);
  };
  auto onClicked = std::move(events.onClicked);
  events.onClicked = [this, onClicked = std::move(onClicked)](const std::string& url) {
    OpenStorePage(url);
    if (onClicked) onClicked(url);
  };
  _fullScreen = std::make_unique<HouseFullScreenAd>(_world, kind, std::move(events), _isMotionReduced);
  return true;
}

void HouseAdHost::OpenStorePage(const std::string& url) {
  // Recorded even when there is no opener to call.
  _world.services.Record("url", "Open", {{"url", url}});
  if (_urlOpener) _urlOpener->Open(url);
}

}  // namespace vornix
