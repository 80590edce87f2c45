#pragma once
// The one controller component of the game. Its body is split by subsystem into the
// files of game/, screens/ and services/.
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Node.h"
#include "platform/engine/Resources.h"

namespace vornix {

class GoogleMobileAdsScript;
class VideoAdsScript;

// What the scene hands to the controller before its creation hook runs.
struct GameSceneRefs {
  std::shared_ptr<const AudioClip> buttonSound, stopSound, winSound, creditSound;
  std::vector<std::shared_ptr<const AudioClip>> reelSound;
  GoogleMobileAdsScript* adMob = nullptr;
  VideoAdsScript* videoAds = nullptr;
};

class Game : public Component {
 public:
  explicit Game(GameSceneRefs refs);

  void OnCreate() override;
  void OnStart() override;

  // Every field under its own name, for dumps.
  nlohmann::json DumpState() const;

  std::shared_ptr<const AudioClip> buttonSound, stopSound, winSound, creditSound;
  std::vector<std::shared_ptr<const AudioClip>> reelSound;
  Weak<Node> gameView, coverView;

 private:
  GoogleMobileAdsScript* _adMob;
  VideoAdsScript* _videoAds;
};

}  // namespace vornix
