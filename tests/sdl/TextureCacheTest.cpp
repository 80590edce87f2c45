// How long the software renderer's scaled pieces live: a piece its picture has moved
// on from (a new size) goes soon, a piece of a picture that only rests keeps until it
// comes back, as a looping animation's pictures do.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "platform/sdl/TextureCache.h"

namespace vornix::test {
namespace {

std::shared_ptr<const Picture> Plain(int size) {
  auto p = std::make_shared<Picture>();
  p->path = "plain";
  p->pixelWidth = p->pixelHeight = size;
  p->nativeSize = {float(size), float(size)};
  p->rgba.assign(size_t(size) * size_t(size) * 4, 200);
  return p;
}

PieceKey Whole(int size, int shownAt) {
  return {0, 0, size, size, shownAt, shownAt};
}

class TextureCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(_surface, nullptr) << SDL_GetError();
    _renderer = SDL_CreateSoftwareRenderer(_surface);
    ASSERT_NE(_renderer, nullptr) << SDL_GetError();
    cache = std::make_unique<TextureCache>(_renderer);
  }
  void TearDown() override {
    cache.reset();
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_surface) SDL_FreeSurface(_surface);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) cache->EndFrame();
  }

  std::unique_ptr<TextureCache> cache;

 private:
  SDL_Surface* _surface = nullptr;
  SDL_Renderer* _renderer = nullptr;
};

TEST_F(TextureCacheTest, APieceLastsWhileItsPictureRestsAndGoesSoonOnceThePictureIsDrawnAtAnotherSize) {
  // A picture drawn once and then resting for a loop's gap (some 150 frames of a
  // wheel turning every 3.2 s) still has its piece when it comes back...
  const auto resting = Plain(16);
  ASSERT_NE(cache->Piece(resting, Whole(16, 24)), nullptr);
  Frames(150);
  EXPECT_EQ(cache->PieceCount(), 1u);
  // ...also when it fades in and out meanwhile, drawn from pieces in its tints...
  for (std::uint32_t alpha : {0x40u, 0x80u, 0xc0u}) {
    ASSERT_NE(cache->Piece(resting, {0, 0, 16, 16, 24, 24, 0xffffff00u | alpha}), nullptr);
    Frames(1);
  }
  EXPECT_EQ(cache->PieceCount(), 4u);
  Frames(120);
  EXPECT_EQ(cache->PieceCount(), 1u);  // the fade's steps are gone
  // ...but not ten seconds on; the picture itself stays while someone holds it.
  Frames(328);
  EXPECT_EQ(cache->PieceCount(), 0u);
  EXPECT_EQ(cache->Size(), 1u);

  // A picture drawn at a new size every frame (a resized window) lets its old size's
  // piece go after 120 frames.
  const auto resized = Plain(16);
  ASSERT_NE(cache->Piece(resized, Whole(16, 24)), nullptr);
  Frames(1);
  for (int frame = 1; frame <= 121; ++frame) {
    ASSERT_NE(cache->Piece(resized, Whole(16, 32)), nullptr);
    Frames(1);
    EXPECT_EQ(cache->PieceCount(), frame < 120 ? 2u : 1u) << frame;
  }
}

}  // namespace
}  // namespace vornix::test
