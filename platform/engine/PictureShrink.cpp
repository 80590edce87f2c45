/*
 * Reduces a picture to fit given bounds by averaging blocks of pixels. FittedSize alone decides
 * the new size, so it can predict the result without any pixels; ShrinkToFit then fills a new
 * buffer and replaces the picture with it.
 */
#include <algorithm>
#include <cstdint>

#include "platform/engine/PictureCodec.h"

namespace vornix {

void FittedSize(int& width, int& height, int maxWidth, int maxHeight) {
  const int w = width, h = height;
  if (w <= 0 || h <= 0 || maxWidth <= 0 || maxHeight <= 0 || (w <= maxWidth && h <= maxHeight)) return;
  // The tighter side decides: 2000 x 1000 into 500 x 500 gives min(0.25, 0.5), so 500 x 250.
  const double scale = std::min(double(maxWidth) / w, double(maxHeight) / h);
  // The fraction is cut off, and a very thin picture keeps at least one pixel a side.
  width = std::max(1, int(w * scale));
  height = std::max(1, int(h * scale));
}

// Each output pixel averages the block of source pixels it covers, colours weighted by
// their alpha so that transparent pixels lend no colour to an edge.
void ShrinkToFit(DecodedPicture& picture, int maxWidth, int maxHeight) {
  const int w = picture.width, h = picture.height;
  int outW = w, outH = h;
  FittedSize(outW, outH, maxWidth, maxHeight);
  if (outW == w && outH == h) return;
  std::vector<std::uint8_t> out(std::size_t(outW) * std::size_t(outH) * 4);
  for (int oy = 0; oy < outH; ++oy) {
    // Blocks meet without gaps: 5 rows into 2 give rows 0-1 and 2-4. The products are 64-bit so
    // that large sides cannot overflow.
    const int y0 = int(std::int64_t(oy) * h / outH),
              y1 = std::max(y0 + 1, int(std::int64_t(oy + 1) * h / outH));
    for (int ox = 0; ox < outW; ++ox) {
      const int x0 = int(std::int64_t(ox) * w / outW),
                x1 = std::max(x0 + 1, int(std::int64_t(ox + 1) * w / outW));
      std::uint64_t r = 0, g = 0, b = 0, a = 0;
      for (int y = y0; y < y1; ++y) {
        const std::uint8_t* p = &picture.rgba[(std::size_t(y) * std::size_t(w) + std::size_t(x0)) * 4];
        for (int x = x0; x < x1; ++x, p += 4) {
          r += std::uint64_t(p[0]) * p[3];
          g += std::uint64_t(p[1]) * p[3];
          b += std::uint64_t(p[2]) * p[3];
          a += p[3];
        }
      }
      const std::uint64_t count = std::uint64_t(y1 - y0) * std::uint64_t(x1 - x0);
      std::uint8_t* q = &out[(std::size_t(oy) * std::size_t(outW) + std::size_t(ox)) * 4];
      // A fully transparent block keeps the buffer's zeros and avoids a division by zero.
      if (a > 0) {
        q[0] = std::uint8_t((r + a / 2) / a);
        q[1] = std::uint8_t((g + a / 2) / a);
        q[2] = std::uint8_t((b + a / 2) / a);
      }
      // Alpha is averaged over all pixels, rounded: one opaque and one transparent give (255 + 1)
      // / 2 = 128, while the colour stays that of the opaque one.
      q[3] = std::uint8_t((a + count / 2) / count);
    }
  }
  picture = {outW, outH, std::move(out)};
}

}  // namespace vornix
