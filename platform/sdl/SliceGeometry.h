#pragma once
// Pieces of a sliced or tiled picture: pairs of source rectangles (texture pixels)
// and destination rectangles (output pixels), both with a top-left origin, y down.
#include <vector>

namespace vornix {

struct PixelRect {
  float x = 0, y = 0, w = 0, h = 0;
  bool operator==(const PixelRect&) const = default;
};

struct Patch {
  PixelRect source, dest;
};

// Edges of a nine-slice, each side in its own space.
struct Edges {
  float left = 0, top = 0, right = 0, bottom = 0;
};

// Corners keep their size, edges stretch along one axis and the centre along both.
// When the destination is too small for its borders they shrink in proportion.
std::vector<Patch> NineSlice(PixelRect dest, float textureWidth, float textureHeight, Edges source,
                             Edges border);

// The whole texture repeated at the tile size from the destination's lower-left
// corner; the last column and row show only the part that fits. Empty when the tile
// is degenerate or the repetition would be absurdly fine.
std::vector<Patch> Tile(PixelRect dest, float textureWidth, float textureHeight, float tileWidth,
                        float tileHeight);

}  // namespace vornix
