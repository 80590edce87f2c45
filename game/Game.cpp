/*
 * Moves the scene's sounds into a new controller, keeps its two ad components, and on start finds
 * the game and cover views by name; its state dump is an empty object.
 */
#include "game/Game.h"

#include "platform/engine/World.h"

namespace vornix {

Game::Game(GameSceneRefs refs)
    : buttonSound(std::move(refs.buttonSound)),
      stopSound(std::move(refs.stopSound)),
      winSound(std::move(refs.winSound)),
      creditSound(std::move(refs.creditSound)),
      reelSound(std::move(refs.reelSound)),
      _adMob(refs.adMob),
      _videoAds(refs.videoAds) {}

void Game::OnCreate() {}

void Game::OnStart() {
  gameView = CurrentWorld().Find("GameView");
  coverView = CurrentWorld().Find("CoverView");
}

nlohmann::json Game::DumpState() const { return nlohmann::json::object(); }

}  // namespace vornix
