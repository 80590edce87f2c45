/*
 * Bakes colour tints into 32-bit pixels on the CPU. A colour is packed into one word, which
 * ApplyTint multiplies into a surface in place. ComposeTinted does that to a fresh duplicate for
 * each layer and blends the results in list order into a new surface, which the caller must free.
 */
#include "platform/sdl/Tint.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace vornix {

std::uint32_t PackedTint(Color c) {
  // Clamping comes first, so 1.5 gives 255; 0.5 gives 127.5, rounded to 128.
  auto byte = [](float v) { return std::uint32_t(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
  return byte(c.r) << 24 | byte(c.g) << 16 | byte(c.b) << 8 | byte(c.a);
}

void ApplyTint(SDL_Surface* surface, std::uint32_t tint) {
  const Uint32 r = tint >> 24, g = (tint >> 16) & 0xff, b = (tint >> 8) & 0xff, a = tint & 0xff;
  for (int y = 0; y < surface->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < surface->w; ++x) {
      const Uint32 p = row[x];
      // The division truncates: 200 under a tint of 128 gives 25600 / 255 = 100.
      row[x] = ((((p >> 24) * a) / 255) << 24) | (((((p >> 16) & 0xff) * r) / 255) << 16) |
               (((((p >> 8) & 0xff) * g) / 255) << 8) | (((p & 0xff) * b) / 255);
    }
  }
}

SDL_Surface* ComposeTinted(SDL_Surface* picture, const std::vector<TintedLayer>& layers, int width,
                           int height) {
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) return nullptr;
  SDL_FillRect(out, nullptr, 0);
  for (const TintedLayer& layer : layers) {
    SDL_Surface* tinted = SDL_DuplicateSurface(picture);
    if (!tinted) {
      SDL_FreeSurface(out);
      return nullptr;
    }
    ApplyTint(tinted, layer.tint);
    // Cuts off what passes the right or bottom edge; a layer wholly beyond it gets a count of zero
    // or less and draws nothing.
    const int rows = std::min(tinted->h, height - layer.y), columns = std::min(tinted->w, width - layer.x);
    for (int y = 0; y < rows; ++y) {
      const auto* from =
          reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(tinted->pixels) + y * tinted->pitch);
      auto* to =
          reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + (y + layer.y) * out->pitch) + layer.x;
      for (int x = 0; x < columns; ++x) {
        const Uint32 s = from[x];
        const float sa = float(s >> 24) / 255.f;
        // Also keeps `a`, the divisor below, above zero.
        if (sa <= 0) continue;
        const Uint32 d = to[x];
        // Colours are not premultiplied, so each is weighted by its alpha: 0.5 over 0.5 leaves
        // 0.25 under and 0.75 in all.
        const float da = float(d >> 24) / 255.f, under = da * (1 - sa), a = sa + under;
        auto channel = [&](int shift) {
          const float v = (float((s >> shift) & 0xff) * sa + float((d >> shift) & 0xff) * under) / a;
          return Uint32(std::lround(std::clamp(v, 0.f, 255.f))) << shift;
        };
        to[x] = Uint32(std::lround(a * 255.f)) << 24 | channel(16) | channel(8) | channel(0);
      }
    }
    SDL_FreeSurface(tinted);
  }
  return out;
}

}  // namespace vornix
