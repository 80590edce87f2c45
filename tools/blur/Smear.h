#pragma once
// The vertical smear of a moving symbol: each column of the picture is spread over a
// run of pixels whose weight fades in and out at both ends (the middle half flat,
// cosine ramps on either side), in premultiplied alpha so that transparent pixels
// never darken the colours they are mixed with. The picture grows by `pad` rows above
// and below so that the smear is not cut; an even length is taken one longer, so that
// the smear stays centred on each pixel.
#include <cstdint>
#include <vector>

namespace vornix::blur {

struct Rgba {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;  // red, green, blue, alpha; top row first
};

// The weights of a smear `length` pixels long (at least one); they add up to 1.
std::vector<double> SmearWeights(int length);

Rgba SmearVertically(const Rgba& picture, int length, int pad);

}  // namespace vornix::blur
