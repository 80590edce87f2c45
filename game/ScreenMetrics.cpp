// The creation hook of the controller: the 640 x 1136 design space fitted into the
// safe area, the banner estimate, frame rate, fixed step, ads and audio sources.
#include <algorithm>

#include "game/Game.h"
#include "platform/engine/World.h"

namespace vornix {

void Game::OnCreate() {
  World& world = CurrentWorld();
  world.gravity = {0, 0, 0};

  const SafeArea& safe = world.screen.safeArea;
  const float w = safe.width, h = safe.height;
  // Single precision throughout, as the layout's figures are given.
  const float a = w / h > 0.5633803f ? 1136.0f / h : 640.0f / w;
  SAFE_SIZE = {w * a, h * a};
  WIN_SIZE = {float(world.screen.width) * a, float(world.screen.height) * a};
  SAFE_POSITION = Vec2{safe.x * a, safe.y * a} + (WIN_SIZE - SAFE_SIZE) * -0.5f;

  world.camera.orthographicSize = WIN_SIZE.y * 0.5f;
  world.time.targetFrameRate = 60;
  world.SetFixedStep(0.005f);

  const float dpi = world.screen.dpi;
  BANNER_HEIGHT = std::max(std::min(a * (dpi * 90.0f / 160.0f), WIN_SIZE.y * 0.15f), 100.0f);

  // The ads components start their SDKs here once they exist.

  audioSource = &node().AddAudioSource();
  audioSource->playOnAwake = false;
  reelSource = &node().AddAudioSource();
  reelSource->playOnAwake = false;
  reelSource->SetVolume(0.5f);
  reelSource->loop = true;
  if (!reelSound.empty()) reelSource->clip = reelSound.front();
}

void Game::OnBannerHeight(float height) {
  BANNER_HEIGHT = WIN_SIZE.y * (height / float(CurrentWorld().screen.height)) + 5;
  AdjustLayout();
}

void Game::AdjustLayout() {
  const float t = WIN_SIZE.y * 0.5f + SAFE_POSITION.y;
  // Left to right in single precision, as the layout's figures are given.
  float g = t + 568;
  g -= 290;
  g -= BANNER_HEIGHT;
  g -= t - SAFE_SIZE.y * 0.5f;
  g -= 510;
  g -= 90;
  g -= 93;
  g *= 0.25f;
  const float top = SAFE_POSITION.y + 568 - 290;
  if (Node* box = panelBox.Get()) box->position = {-1, top - g - 255, 0};
  if (Node* box = statBox.Get()) box->position = {0, top - 2 * g - 510 - 45, 0};
  if (Node* box = buttonBox.Get()) box->position = {0, top - 3 * g - 510 - 90 - 46.5f, 0};
}

}  // namespace vornix
