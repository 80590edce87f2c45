#pragma once
// A full-screen house ad on the root "AdView", above everything: an interstitial whose
// prize wheel turns in a loop (and rests when the player asked for reduced motion), or a 15 s video of
// another of the maker's games (falling gems), the text "Countdown" and the button "Close", which shows 5 s
// after the ad opened. The backdrop takes every touch, so nothing under the ad can be pressed while it is
// open. Closing a video before its end first asks "Question" (the video stands still meanwhile): "Keep
// watching" plays on, "Close video" closes it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/World.h"

namespace vornix {

class HouseFullScreenAd {
 public:
  enum class Kind { Interstitial, Video, RewardedVideo };
  struct Events {
    std::function<void()> onEnded;                          // a video played to its end
    std::function<void(bool ended)> onClosed;               // "Close" pressed
    std::function<void(const std::string& url)> onClicked;  // the game's store button pressed
  };
  static constexpr float kCloseAfter = 5;
  static constexpr float kVideoLength = 15;

  HouseFullScreenAd(World& world, Kind kind, Events events, bool isMotionReduced = false);
  ~HouseFullScreenAd();  // takes the ad off the screen
  HouseFullScreenAd(const HouseFullScreenAd&) = delete;
  HouseFullScreenAd& operator=(const HouseFullScreenAd&) = delete;

  void Update(double gameTime);
  Kind kind() const { return _kind; }
  bool HasEnded() const { return _ended; }
  bool IsAsking() const { return _askedAt >= 0; }

 private:
  void Build();
  void BuildVideo(Node& poster);
  void BuildWheel(Node& poster);
  void TurnWheel(float elapsed);
  void Close();
  void Ask();
  void KeepWatching();
  float Elapsed(double gameTime) const;
  std::string CountdownText(float elapsed) const;

  World& _world;
  Kind _kind;
  Events _events;
  bool _isMotionReduced;
  double _start;
  bool _ended = false;
  double _askedAt = -1;   // game time the question came up; -1: not asking
  double _pausedFor = 0;  // seconds the video stood still behind the question
  Weak<Node> _question;
  Weak<Node> _root, _badge, _countdown, _close, _install, _progress;
  std::vector<Weak<Node>> _gems;
  Weak<Node> _wheel;
  std::shared_ptr<const Picture> _sharpWheel;
  std::vector<std::shared_ptr<const Picture>> _turnedWheel;
};

}  // namespace vornix
