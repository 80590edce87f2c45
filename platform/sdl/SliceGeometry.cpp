/*
 * Works out which part of a texture goes where when a picture is stretched around fixed borders or
 * repeated as tiles. Both public functions are plain arithmetic: they return pairs of source and
 * destination rectangles and leave the drawing to the caller. An empty list means there is nothing
 * to draw.
 */
#include "platform/sdl/SliceGeometry.h"

#include <cmath>

namespace vornix {
namespace {

// Shrinks two borders to fit a length, keeping their ratio.
void FitBorders(float& a, float& b, float length) {
  // The sum is taken before either border changes, so both shrink by one factor: 30 and 10 in a
  // length of 20 become 15 and 5.
  float sum = a + b;
  if (sum > length && sum > 0) {
    a *= length / sum;
    b *= length / sum;
  }
}

constexpr int kMaxTiles = 4096;

}  // namespace

std::vector<Patch> NineSlice(PixelRect dest, float textureWidth, float textureHeight, Edges source,
                             Edges border) {
  FitBorders(border.left, border.right, dest.w);
  FitBorders(border.top, border.bottom, dest.h);
  const float dx[4] = {dest.x, dest.x + border.left, dest.x + dest.w - border.right, dest.x + dest.w};
  const float dy[4] = {dest.y, dest.y + border.top, dest.y + dest.h - border.bottom, dest.y + dest.h};
  const float sx[4] = {0, source.left, textureWidth - source.right, textureWidth};
  const float sy[4] = {0, source.top, textureHeight - source.bottom, textureHeight};
  std::vector<Patch> patches;
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      Patch p{{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]},
              {dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]}};
      // A border of zero, or borders that use up the destination, leave cells without area; those
      // are dropped.
      if (p.source.w > 0 && p.source.h > 0 && p.dest.w > 0 && p.dest.h > 0) patches.push_back(p);
    }
  }
  return patches;
}

std::vector<Patch> Tile(PixelRect dest, float textureWidth, float textureHeight, float tileWidth,
                        float tileHeight) {
  if (!(tileWidth > 0) || !(tileHeight > 0) || dest.w <= 0 || dest.h <= 0) return {};
  float columns = std::ceil(dest.w / tileWidth), rows = std::ceil(dest.h / tileHeight);
  // Compared as floats, before the conversions to int below, so a huge count never reaches them.
  if (columns * rows > kMaxTiles) return {};
  std::vector<Patch> patches;
  const float bottom = dest.y + dest.h;
  for (int row = 0; row < int(rows); ++row) {
    float h = std::fmin(tileHeight, dest.h - float(row) * tileHeight);
    // With a height of 100 and tiles of 40 the tops are 60, 20 and 0, the last row being 20 high.
    float top = bottom - float(row) * tileHeight - h;
    // A cut row keeps the tile's lower part, as the rows grow upwards.
    float sourceH = textureHeight * h / tileHeight;
    for (int col = 0; col < int(columns); ++col) {
      float w = std::fmin(tileWidth, dest.w - float(col) * tileWidth);
      float sourceW = textureWidth * w / tileWidth;
      patches.push_back(
          {{0, textureHeight - sourceH, sourceW, sourceH}, {dest.x + float(col) * tileWidth, top, w, h}});
    }
  }
  return patches;
}

}  // namespace vornix
