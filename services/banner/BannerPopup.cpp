#include "services/banner/BannerPopup.h"

#include <algorithm>

#include "game/Game.h"
#include "game/SecurityPlayerPrefs.h"
#include "platform/engine/World.h"
#include "screens/ScreenParts.h"

namespace vornix {
namespace {

constexpr Color kShade{0, 0, 0, 0.3f};
constexpr float kMargin = 1.1f;  // the picture fits the screen with 10 % to spare

// Centred on the safe area, raised by half the ad banner's height.
Vec2 PopupPosition(const Game& game) {
  return {game.SAFE_POSITION.x, game.SAFE_POSITION.y + game.BANNER_HEIGHT * 0.5f};
}

}  // namespace

Node* BannerPopup::Open(Game& game, std::shared_ptr<const Picture> texture, const std::string& bannerLink) {
  if (game.isBannerView || !texture) return nullptr;
  Node* cover = game.coverView.Get();
  if (!cover) return nullptr;
  game.isBannerView = true;
  // The downloaded picture's own pixels (its native size; fewer may be kept to draw).
  const int w = int(texture->nativeSize.x), h = int(texture->nativeSize.y);

  // The shade takes every touch that misses the buttons, so the game below gets none.
  Node* bg = Place(*cover, game.CreateImage("BG", "", game.WIN_SIZE, kShade, ImageType::Simple), {0, 0});
  Node* banner = Place(
      *bg,
      game.CreateImage("Banner", std::move(texture), {float(w), float(h)}, Color::White(), ImageType::Simple),
      PopupPosition(game));
  if (kMargin * w > game.WIN_SIZE.x || kMargin * h > game.WIN_SIZE.y) {
    const float scale = 1 / std::max(kMargin * w / game.WIN_SIZE.x, kMargin * h / game.WIN_SIZE.y);
    banner->scale = {scale, scale, 1};
  }

  std::shared_ptr<BannerPopup> self(new BannerPopup(game, bannerLink));
  self->_bg = bg;
  // Integer halves, rounded toward zero.
  const int halfWidth = w / 2, halfHeight = h / 2;
  Node* download = Place(*banner,
                         game.CreateButton(
                             "Download", "Images/bt_blue", {320, 80}, [self] { self->OnDownload(); }, "", ""),
                         {0, float(-halfHeight + 70)});
  auto label = Caption(game, "DownloadLabel", "DOWNLOAD", 40, Color::White(), {400, 100});
  label->AddOutline().effectColor = Color::Black();
  Place(*download, std::move(label), {0, 0});
  Place(*banner,
        game.CreateButton(
            "Close", "Images/bt_close", {0, 0}, [self] { self->OnClose(); }, "", ""),
        {float(halfWidth - 10), float(halfHeight - 10)});

  game.prefs().Set(saved::banner, game.services().clock->UtcNow());
  return banner;
}

void BannerPopup::Follow(const Game& game, Node& banner) {
  const Vec2 place = PopupPosition(game);
  banner.position.x = place.x;
  banner.position.y = place.y;
}

void BannerPopup::OnDownload() {
  OpenUrl(_game, _bannerLink);
  OnClose();
}

void BannerPopup::OnClose() {
  Destroy(_bg.Get());
  _game.isBannerView = false;
}

}  // namespace vornix
