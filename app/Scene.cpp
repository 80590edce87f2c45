#include "app/Scene.h"

#include "ads/GoogleMobileAdsScript.h"
#include "ads/VideoAdsScript.h"
#include "game/Game.h"
#include "screens/GameScreens.h"
#include "services/banner/GameBanner.h"

namespace vornix {

SceneHandles BuildScene(World& world, GameServices services, CrossPromotion* crossPromotion) {
  SceneHandles scene;
  scene.gameView = &world.CreateRoot("GameView");
  scene.coverView = &world.CreateRoot("CoverView");

  Node& ads = world.CreateRoot("Ads");
  GameSceneRefs refs;
  refs.adMob = &ads.AddComponent<GoogleMobileAdsScript>();
  Node& video = world.CreateRoot("VideoAds");
  refs.videoAds = &video.AddComponent<VideoAdsScript>();

  auto& res = world.resources();
  refs.buttonSound = res.LoadClip("Sounds/button");
  refs.stopSound = res.LoadClip("Sounds/stop");
  refs.winSound = res.LoadClip("Sounds/win");
  refs.creditSound = res.LoadClip("Sounds/credit");
  for (const char* loop : {"Sounds/reel_0", "Sounds/reel_1", "Sounds/reel_2"})
    refs.reelSound.push_back(res.LoadClip(loop));

  refs.screens = [](Game& game) { return std::make_unique<GameScreens>(game); };
  if (crossPromotion)
    refs.banner = [crossPromotion](Game& game) {
      return std::make_unique<GameBanner>(game, *crossPromotion);
    };

  Node& gameNode = world.CreateRoot("Game");
  scene.game = &gameNode.AddComponent<Game>(std::move(refs), std::move(services));
  return scene;
}

}  // namespace vornix
