// The creation hook of the controller: the 640 x 1136 design space fitted into the
// safe area, the banner estimate, frame rate, fixed step, ads and audio sources.
#include <algorithm>

#include "ads/GoogleMobileAdsScript.h"
#include "ads/VideoAdsScript.h"
#include "game/CrossPromotionBanner.h"
#include "game/Game.h"
#include "game/ScreenLayout.h"
#include "platform/engine/World.h"

namespace vornix {

void Game::OnCreate() {
  World& world = this->world();
  world.gravity = {0, 0, 0};

  const SafeArea& safe = world.screen.safeArea;
  const float w = safe.width, h = safe.height;
  // Single precision throughout, as the layout's figures are given.
  // 0.5633803 is 640 / 1136 in single precision.
  const float a = w / h > 0.5633803f ? kDesignHeight / h : kDesignWidth / w;
  SAFE_SIZE = {w * a, h * a};
  WIN_SIZE = {float(world.screen.width) * a, float(world.screen.height) * a};
  SAFE_POSITION = Vec2{safe.x * a, safe.y * a} + (WIN_SIZE - SAFE_SIZE) * -0.5f;

  world.camera.orthographicSize = WIN_SIZE.y * 0.5f;
  world.time.targetFrameRate = 60;
  world.SetFixedStep(0.005f);

  const float dpi = world.screen.dpi;
  BANNER_HEIGHT = std::max(std::min(a * (dpi * 90.0f / 160.0f), WIN_SIZE.y * 0.15f), 100.0f);

  // The ad start-up: consent and the ads SDK (the first banner reports its height),
  // then the video-ad network.
  if (_adMob)
    _adMob->InitAds([game = Weak<Game>(this)](float height) {
      if (game) game->OnBannerHeight(height);
    });
  if (_videoAds) _videoAds->InitializeAds(true);

  audioSource = &node().AddAudioSource();
  audioSource->playOnAwake = false;
  reelSource = &node().AddAudioSource();
  reelSource->playOnAwake = false;
  reelSource->SetVolume(0.5f);
  reelSource->loop = true;
  if (!reelSound.empty()) reelSource->clip = reelSound.front();
}

void Game::OnBannerHeight(float height) {
  BANNER_HEIGHT = WIN_SIZE.y * (height / float(world().screen.height)) + 5;
  AdjustLayout();
}

void Game::AdjustLayout() {
  // The play screen's rule, with the design space's half height where it reads the
  // machine picture's.
  const BoxLayout layout = LayOutBoxes(Metrics(), kDesignHalfHeight);
  if (Node* box = panelBox.Get()) box->position = layout.panelBox;
  if (Node* box = statBox.Get()) box->position = layout.statBox;
  if (Node* box = buttonBox.Get()) box->position = layout.buttonBox;
  if (_banner) _banner->AdjustLayout();  // an open cross-promotion popup
}

}  // namespace vornix
