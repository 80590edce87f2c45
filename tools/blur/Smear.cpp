/*
 * Blurs a picture along its columns with a run of weights that add up to 1. SmearVertically gets
 * the weights from SmearWeights, copies each column into premultiplied form, sums the weighted
 * rows for each output pixel, and divides the alpha out again.
 */
#include "tools/blur/Smear.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vornix::blur {

std::vector<double> SmearWeights(int length) {
  length = std::max(1, length);
  std::vector<double> weights(static_cast<size_t>(length));
  double total = 0;
  for (int i = 0; i < length; ++i) {
    // Position of the pixel's centre along the smear, 0..1.
    const double t = (double(i) + 0.5) / double(length);
    const double edge = std::min(t, 1 - t);  // 0 at either end, 0.5 in the middle
    // For length 8 the raw weights are about 0.15, 0.85, 1, 1, 1, 1, 0.85, 0.15, with a total of
    // 6. Positions are taken at pixel centres, so no weight is zero and the total can be divided
    // by.
    const double w = edge >= 0.25 ? 1.0 : 0.5 - 0.5 * std::cos(std::numbers::pi * edge / 0.25);
    weights[size_t(i)] = w;
    total += w;
  }
  for (double& w : weights) w /= total;
  return weights;
}

Rgba SmearVertically(const Rgba& picture, int length, int pad) {
  pad = std::max(0, pad);
  Rgba out;
  out.width = picture.width;
  out.height = picture.height + 2 * pad;
  out.pixels.assign(size_t(out.width) * size_t(out.height) * 4, 0);
  if (picture.width <= 0 || picture.height <= 0) return out;
  // An odd number of weights, so that the smear is centred on each pixel.
  const std::vector<double> weights = SmearWeights(length | 1);
  // A length of 4 gives 5 weights and a reach of 2 rows either way.
  const int reach = int(weights.size()) / 2;
  std::vector<double> premultiplied(size_t(picture.height) * 4);
  for (int x = 0; x < picture.width; ++x) {
    for (int y = 0; y < picture.height; ++y) {
      const std::uint8_t* p = &picture.pixels[(size_t(y) * size_t(picture.width) + size_t(x)) * 4];
      const double a = p[3] / 255.0;
      for (int c = 0; c < 3; ++c) premultiplied[size_t(y) * 4 + size_t(c)] = p[c] / 255.0 * a;
      premultiplied[size_t(y) * 4 + 3] = a;
    }
    for (int y = 0; y < out.height; ++y) {
      double sum[4] = {0, 0, 0, 0};
      for (size_t k = 0; k < weights.size(); ++k) {
        // Output row y lies over source row y - pad; k runs from reach rows below it to reach rows
        // above. Rows outside the picture count as transparent.
        const int from = y - pad + reach - int(k);
        if (from < 0 || from >= picture.height) continue;
        for (int c = 0; c < 4; ++c) sum[c] += weights[k] * premultiplied[size_t(from) * 4 + size_t(c)];
      }
      std::uint8_t* q = &out.pixels[(size_t(y) * size_t(out.width) + size_t(x)) * 4];
      const double a = sum[3];
      q[3] = std::uint8_t(std::lround(std::clamp(a, 0.0, 1.0) * 255));
      // The pixel stays all zero, and the division by a below never meets a zero alpha.
      if (q[3] == 0) continue;
      for (int c = 0; c < 3; ++c) q[c] = std::uint8_t(std::lround(std::clamp(sum[c] / a, 0.0, 1.0) * 255));
    }
  }
  return out;
}

}  // namespace vornix::blur
