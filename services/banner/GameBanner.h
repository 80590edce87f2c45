#pragma once
// The cross-promotion banner as the controller reaches it: the fetch, the popup and
// the pause hook's four-hour rule, on the controller it was made for.
#include "game/CrossPromotionBanner.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Node.h"
#include "services/banner/CrossPromotion.h"

namespace vornix {

class Game;

class GameBanner final : public CrossPromotionBanner {
 public:
  GameBanner(Game& game, CrossPromotion& fetch) : _game(game), _fetch(fetch) {}

  Task WWWBannerInfo() override;
  Task WWWBannerImage(std::string imageUrl, std::string bannerLink);
  void ShowBanner(std::shared_ptr<const Picture> texture, const std::string& bannerLink);
  void OnPause(bool paused) override;
  void AdjustLayout() override;

 private:
  Game& _game;
  CrossPromotion& _fetch;
  Weak<Node> _popup;  // the open popup's picture, if any
};

}  // namespace vornix
