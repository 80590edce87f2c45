#include "platform/sdl/Tint.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace vornix {

std::uint32_t PackedTint(Color c) {
  auto byte = [](float v) { return std::uint32_t(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
  return byte(c.r) << 24 | byte(c.g) << 16 | byte(c.b) << 8 | byte(c.a);
}

void ApplyTint(SDL_Surface* surface, std::uint32_t tint) {
  const Uint32 r = tint >> 24, g = (tint >> 16) & 0xff, b = (tint >> 8) & 0xff, a = tint & 0xff;
  for (int y = 0; y < surface->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < surface->w; ++x) {
      const Uint32 p = row[x];
      row[x] = ((((p >> 24) * a) / 255) << 24) | (((((p >> 16) & 0xff) * r) / 255) << 16) |
               (((((p >> 8) & 0xff) * g) / 255) << 8) | (((p & 0xff) * b) / 255);
    }
  }
}

}  // namespace vornix
