#pragma once
// What the controller asks of the cross-promotion banner. Its library (services/banner)
// sits above the game and implements this; the scene hands the implementation to
// Game, and each Game operation of the same name forwards here.
#include <memory>
#include <string>

#include "platform/engine/Resources.h"
#include "platform/engine/Task.h"

namespace vornix {

class CrossPromotionBanner {
 public:
  virtual ~CrossPromotionBanner() = default;

  virtual Task WWWBannerInfo() = 0;
  virtual Task WWWBannerImage(std::string imageUrl, std::string bannerLink) = 0;
  virtual void ShowBanner(std::shared_ptr<const Picture> texture, const std::string& bannerLink) = 0;
  // The pause hook: on return from the background the banner may be fetched again.
  virtual void OnPause(bool paused) = 0;
};

}  // namespace vornix
