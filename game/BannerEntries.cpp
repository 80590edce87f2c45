// The controller's hooks into the cross-promotion banner the scene handed over
// (services/banner): the start hook's fetch and the pause hook.
#include "game/CrossPromotionBanner.h"
#include "game/Game.h"

namespace vornix {

Task Game::WWWBannerInfo() {
  return _banner ? _banner->WWWBannerInfo() : Task();
}

void Game::OnPause(bool paused) {
  if (_banner) _banner->OnPause(paused);
}

}  // namespace vornix
