// The controller's cross-promotion operations: each forwards to the banner the scene
// handed over (services/banner).
#include "game/CrossPromotionBanner.h"
#include "game/Game.h"

namespace vornix {

Task Game::WWWBannerInfo() {
  return _banner ? _banner->WWWBannerInfo() : Task();
}

Task Game::WWWBannerImage(std::string imageUrl, std::string bannerLink) {
  return _banner ? _banner->WWWBannerImage(std::move(imageUrl), std::move(bannerLink)) : Task();
}

void Game::ShowBanner(std::shared_ptr<const Picture> texture, const std::string& bannerLink) {
  if (_banner) _banner->ShowBanner(std::move(texture), bannerLink);
}

void Game::OnPause(bool paused) {
  if (_banner) _banner->OnPause(paused);
}

}  // namespace vornix
