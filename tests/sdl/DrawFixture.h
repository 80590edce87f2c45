/*
 * Builds a small node tree, renders it offscreen into a kept frame and lets tests ask for single
 * pixels or for the bounds of all that was drawn. Shoot must follow each change to the world,
 * because At and InkOf read the last frame and not the world itself.
 */
#pragma once
// A world drawn offscreen at a known size, probed pixel by pixel. With the default
// camera one design unit is one pixel and the origin is the frame's centre.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/engine/World.h"
#include "platform/sdl/SdlRenderer.h"

namespace vornix::test {

inline WorldOptions ScreenOf(int width, int height) {
  WorldOptions o;
  o.screen.width = width;
  o.screen.height = height;
  o.screen.safeArea = {0, 0, float(width), float(height)};
  return o;
}

// Compares all four channels, alpha included; by default each may be off by 3 of 255 levels to
// allow for rounding in blending and scaling.
inline ::testing::AssertionResult Near(Color actual, Color expected, float tolerance = 3 / 255.f) {
  auto off = [&](float a, float b) { return std::fabs(a - b) > tolerance; };
  if (!off(actual.r, expected.r) && !off(actual.g, expected.g) && !off(actual.b, expected.b) &&
      !off(actual.a, expected.a))
    return ::testing::AssertionSuccess();
  auto show = [](Color c) {
    return "(" + std::to_string(int(std::lround(c.r * 255))) + ", " +
           std::to_string(int(std::lround(c.g * 255))) + ", " + std::to_string(int(std::lround(c.b * 255))) +
           ", " + std::to_string(int(std::lround(c.a * 255))) + ")";
  };
  return ::testing::AssertionFailure() << "got " << show(actual) << ", expected " << show(expected);
}

class DrawTest : public ::testing::Test {
 protected:
  explicit DrawTest(int width = 200, int height = 200)
      : world(ScreenOf(width, height)), resources(ResourceRoot()) {}

  static std::string ResourceRoot() {
    const char* dir = std::getenv("VORNIX_RESOURCES");
    return dir ? dir : "";
  }

  // The parent owns the new node, so the reference holds only until that node or one above it is
  // destroyed.
  Node& Add(Node& parent, const std::string& name, Vec2 position, Vec2 size) {
    auto node = std::make_unique<Node>(name);
    node->position = {position.x, position.y, 0};
    node->size = size;
    return *parent.AddChild(std::move(node));
  }
  // Reuses the first root, and makes one when there is none or a test has destroyed it.
  Node& Root() { return world.Roots().empty() ? world.CreateRoot("Root") : *world.Roots().front(); }
  Node& Rect(Node& parent, const std::string& name, Vec2 position, Vec2 size, Color color) {
    Node& n = Add(parent, name, position, size);
    n.AddImage().color = color;
    return n;
  }
  std::shared_ptr<const Font> LoadFont(const std::string& path) {
    auto font = resources.LoadFont(path);
    EXPECT_TRUE(font) << path << " not found under VORNIX_RESOURCES=" << ResourceRoot();
    return font;
  }

  // Returns the kept frame itself, which the next call overwrites; copy it to compare two frames.
  const FrameCapture& Shoot() {
    std::string error;
    EXPECT_TRUE(renderer->Capture(world, shot, error)) << error;
    return shot;
  }
  // The pixel under a design-space point of the last shot.
  Color At(Vec2 design) const {
    // Design y points up and pixel y down: in a 200 x 200 frame the point (-48.5, 28.5) lands at
    // (51.5, 71.5), so pixel (51, 71) is read.
    Vec2 p = world.camera.WorldToScreen(world.screen, design);
    return shot.At(int(std::floor(p.x)), int(std::floor(p.y)));
  }

  // Pixels of the last shot that differ from the background, in pixel coordinates.
  struct Ink {
    // Starts inside out, so the first differing pixel sets all four edges. Without one, right
    // stays -1 and the sizes and centres mean nothing: check Any first.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool Any() const { return right >= 0; }
    // Both edges are inside the ink, hence the 1: columns 90 to 109 are 20 wide.
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
    float CentreX() const { return (left + right) * 0.5f; }
    float CentreY() const { return (top + bottom) * 0.5f; }
  };
  // The tolerance of 24 levels passes over faint edge pixels, so the bounds follow what is clearly
  // visible.
  Ink InkOf(Color background = Color::Black()) const {
    Ink ink;
    for (int y = 0; y < shot.height; ++y)
      for (int x = 0; x < shot.width; ++x)
        if (!Near(shot.At(x, y), background, 24 / 255.f)) {
          ink.left = std::min(ink.left, x);
          ink.right = std::max(ink.right, x);
          ink.top = std::min(ink.top, y);
          ink.bottom = std::max(ink.bottom, y);
        }
    return ink;
  }

  World world;
  Resources resources;
  std::shared_ptr<SdlRenderer> renderer = SdlRenderer::Offscreen();
  FrameCapture shot;
};

}  // namespace vornix::test
