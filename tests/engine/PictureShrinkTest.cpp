// Shrinking a downloaded picture to the pixels a screen can show of it.
#include <gtest/gtest.h>

#include "platform/engine/PictureCodec.h"

namespace vornix {
namespace {

DecodedPicture Filled(int w, int h, std::vector<std::uint8_t> pixel) {
  DecodedPicture p{w, h, {}};
  for (int i = 0; i < w * h; ++i) p.rgba.insert(p.rgba.end(), pixel.begin(), pixel.end());
  return p;
}

TEST(ShrinkToFit, KeepsTheShapeAndAveragesTheBlocksItCovers) {
  const struct {
    const char* what;
    DecodedPicture picture;
    int maxWidth, maxHeight;
    int width, height;
    std::vector<std::uint8_t> firstPixel;
  } cases[] = {
      {"fits already", Filled(4, 2, {10, 20, 30, 255}), 4, 2, 4, 2, {10, 20, 30, 255}},
      {"wider than the screen",
       Filled(2048, 1024, {10, 20, 30, 255}),
       1080,
       1920,
       1080,
       540,
       {10, 20, 30, 255}},
      {"taller than the screen", Filled(100, 4000, {1, 2, 3, 4}), 1080, 1920, 48, 1920, {1, 2, 3, 4}},
      // Black and white side by side in one output pixel: grey.
      {"two pixels become one", {2, 1, {0, 0, 0, 255, 255, 255, 255, 255}}, 1, 1, 1, 1, {128, 128, 128, 255}},
      // A transparent pixel lends no colour, only its alpha.
      {"a transparent neighbour", {2, 1, {200, 100, 50, 255, 0, 0, 0, 0}}, 1, 1, 1, 1, {200, 100, 50, 128}},
  };
  for (auto c : cases) {
    ShrinkToFit(c.picture, c.maxWidth, c.maxHeight);
    EXPECT_EQ(c.picture.width, c.width) << c.what;
    EXPECT_EQ(c.picture.height, c.height) << c.what;
    ASSERT_EQ(c.picture.rgba.size(), std::size_t(c.width) * std::size_t(c.height) * 4) << c.what;
    EXPECT_EQ(std::vector<std::uint8_t>(c.picture.rgba.begin(), c.picture.rgba.begin() + 4), c.firstPixel)
        << c.what;
  }
}

}  // namespace
}  // namespace vornix
