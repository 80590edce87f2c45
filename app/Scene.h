#pragma once
// The scene the game runs in: the root view nodes "GameView" (play screen) and
// "CoverView" (panels, dialogs and banners above it), the two ad components, and the
// node holding the Game controller with its audio clips and its screens.
#include "game/Game.h"
#include "platform/engine/World.h"

namespace vornix {

class Game;
class CrossPromotion;

// The smallest side of a touch area on any screen, in density-independent pixels.
inline constexpr float kMinTouchDp = 48;

struct SceneHandles {
  Node* gameView = nullptr;
  Node* coverView = nullptr;
  Game* game = nullptr;
};

// `crossPromotion` (none: no banner) lives as long as the world.
SceneHandles BuildScene(World& world, GameServices services, CrossPromotion* crossPromotion = nullptr);

}  // namespace vornix
