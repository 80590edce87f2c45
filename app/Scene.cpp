#include "app/Scene.h"

#include "ads/AdSettings.h"
#include "ads/GoogleMobileAdsScript.h"
#include "ads/VideoAdsScript.h"
#include "app/KeysView.h"
#include "game/Game.h"
#include "game/RealityCheck.h"
#include "screens/GameScreens.h"
#include "screens/WinLayers.h"
#include "services/banner/GameBanner.h"

namespace vornix {

SceneHandles BuildScene(World& world, GameServices services, CrossPromotion* crossPromotion) {
  SceneHandles scene;
  // Every button takes touches over at least a finger's width, whatever its picture.
  world.input.minTouchDp = kMinTouchDp;
  scene.gameView = &world.CreateRoot("GameView");
  // The layers of what the round won and of coins paid take no touches: a tap passes
  // through them to the play screen or the panel underneath.
  world.CreateRoot(kBigWinRoot);
  scene.coverView = &world.CreateRoot("CoverView");
  world.CreateRoot(kKeysViewRoot);  // the keys overlay, above every panel
  world.CreateRoot(kCoinsRoot);

  const AdSettings adSettings = ParseAdSettings(services.settings);
  Node& ads = world.CreateRoot("Ads");
  GameSceneRefs refs;
  refs.adMob = &ads.AddComponent<GoogleMobileAdsScript>(*services.adsSdk, adSettings);
  Node& video = world.CreateRoot("VideoAds");
  refs.videoAds = &video.AddComponent<VideoAdsScript>(*services.videoAdNetwork, services.isIos);
  // The account's game ids and test mode are the scene's settings of the component.
  refs.videoAds->_androidGameId = adSettings.androidGameId;
  refs.videoAds->_iOsGameId = adSettings.iOsGameId;
  refs.videoAds->_testMode = adSettings.testMode;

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
  if (const int minutes = scene.game->services().comfort.realityCheckMinutes; minutes > 0)
    gameNode.AddComponent<RealityCheck>(*scene.game, minutes);
  return scene;
}

}  // namespace vornix
