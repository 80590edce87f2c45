#pragma once
// What the house-ad network's two faces (the ads SDK and the video-ad network)
// share: the settings, answers delivered after a delay of game time, the fill of
// each format, the one full-screen ad on screen and the store pages its ads open.
// It steps at the end of every frame of its world, on the main thread.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/World.h"
#include "platform/houseads/HouseAdSettings.h"
#include "platform/houseads/HouseFullScreenAd.h"

namespace vornix {

class UrlOpener;

class HouseAdHost {
 public:
  HouseAdHost(World& world, HouseAdSettings settings, UrlOpener* urlOpener);
  ~HouseAdHost();
  HouseAdHost(const HouseAdHost&) = delete;
  HouseAdHost& operator=(const HouseAdHost&) = delete;

  World& world() { return _world; }
  const HouseAdSettings& settings() const { return _settings; }

  // Runs `action` at the end of the first frame at least `seconds` of game time
  // later (0: the end of the next frame), never inside the call that asked.
  void After(float seconds, std::function<void()> action);
  // Whether the next load of a format gets an ad: with fill f, the n-th load does
  // when floor(n f) grows, so fill 0.5 serves every other load and 1 serves all.
  bool Fills(HouseAdFormat format);

  // Answers an interstitial load (of either face) `settings().loadDelay` after the
  // request, but with a cap only while no other interstitial waits to be shown and
  // `interstitialMinSeconds` have passed since the last one opened; until then the
  // request is held. `answer` says whether it served an ad.
  void LoadInterstitial(std::function<bool()> answer);
  // A served interstitial was used up; `opened` when it went on screen.
  void InterstitialUsed(bool opened);

  // With reduced motion the interstitial's prize wheel rests; a video still plays.
  void SetMotionReduced(bool isReduced) { _isMotionReduced = isReduced; }

  bool IsShowingFullScreen() const { return _fullScreen != nullptr; }
  // Puts a full-screen ad on screen; false when one is there already.
  bool ShowFullScreen(HouseFullScreenAd::Kind kind, HouseFullScreenAd::Events events);
  // The ad on screen, for tests and the window; null when none is.
  HouseFullScreenAd* FullScreen() { return _fullScreen.get(); }

  // The store page of one of the maker's games; recorded like every opened address.
  void OpenStorePage(const std::string& url);

  // One step: answers that are due, then the ad on screen.
  void Step();

 private:
  struct Pending {
    double at;
    long afterFrame;
    std::function<void()> action;
  };

  World& _world;
  HouseAdSettings _settings;
  UrlOpener* _urlOpener;
  std::vector<Pending> _pending;
  std::map<HouseAdFormat, long> _loads;
  bool IsInterstitialHeld() const;
  void AnswerHeldInterstitials();
  std::vector<std::function<bool()>> _heldInterstitials;
  bool _isInterstitialWaiting = false;  // served and not shown yet
  double _lastInterstitialAt = -1;      // game time it opened; -1: never
  bool _isMotionReduced = false;
  std::unique_ptr<HouseFullScreenAd> _fullScreen;
  std::shared_ptr<char> _alive = std::make_shared<char>(0);
};

}  // namespace vornix
