#pragma once
// What the controller asks of the cross-promotion banner. Its library (services/banner)
// sits above the game and implements this; the scene hands the implementation to
// Game, whose start and pause hooks call it. The rest of a fetch (the picture, the
// popup) stays inside the banner.
#include "platform/engine/Task.h"

namespace vornix {

class CrossPromotionBanner {
 public:
  virtual ~CrossPromotionBanner() = default;

  virtual Task WWWBannerInfo() = 0;
  // The pause hook: on return from the background the banner may be fetched again.
  virtual void OnPause(bool paused) = 0;
  // The banner height changed: an open popup moves to keep its place above the ad.
  virtual void AdjustLayout() = 0;
};

}  // namespace vornix
