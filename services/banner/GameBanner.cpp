#include "services/banner/GameBanner.h"

#include <chrono>

#include "game/Game.h"
#include "game/SecurityPlayerPrefs.h"
#include "platform/culture/Culture.h"
#include "services/banner/BannerPopup.h"

namespace vornix {
namespace {

constexpr auto kRefetchAfter = std::chrono::hours(4);

}  // namespace

// The tasks run on the controller, which owns this banner: they end before it goes.
Task GameBanner::WWWBannerInfo() {
  return _fetch.Info(
      _fetch.RequestUrl(_game.services().platform, _game.Language()),
      [this](std::string imageUrl, std::string bannerLink) {
        _game.StartTask(WWWBannerImage(std::move(imageUrl), std::move(bannerLink)));
      },
      [this](std::shared_ptr<const Picture> texture, const std::string& bannerLink) {
        ShowBanner(std::move(texture), bannerLink);
      });
}

Task GameBanner::WWWBannerImage(std::string imageUrl, std::string bannerLink) {
  return _fetch.Image(std::move(imageUrl), std::move(bannerLink),
                      [this](std::shared_ptr<const Picture> texture, const std::string& bannerLink) {
                        ShowBanner(std::move(texture), bannerLink);
                      });
}

void GameBanner::ShowBanner(std::shared_ptr<const Picture> texture, const std::string& bannerLink) {
  if (Node* popup = BannerPopup::Open(_game, std::move(texture), bannerLink)) _popup = popup;
}

// The ad banner may report its height after the popup opened (the picture is decoded
// beside the game): the popup keeps its place relative to the banner.
void GameBanner::AdjustLayout() {
  if (Node* popup = _popup.Get()) BannerPopup::Follow(_game, *popup);
}

// On return from the background: the first return only notes the time; later ones
// fetch again once the last banner is more than four hours old. A stored time that
// no longer reads (the culture changed) counts as none.
void GameBanner::OnPause(bool paused) {
  if (paused) return;
  const auto now = _game.services().clock->UtcNow();
  const std::optional<TimePoint> shown = _game.prefs().Get(saved::banner);
  if (!shown) {
    _game.prefs().Set(saved::banner, now);
    return;
  }
  if (*shown + kRefetchAfter < now) _game.StartTask(WWWBannerInfo());
}

}  // namespace vornix
