#pragma once
// Tints applied to pixels once, with the same arithmetic as SDL's colour and alpha
// modulation, so a baked tint draws exactly as a modulated one.
#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"

struct SDL_Surface;

namespace vornix {

inline constexpr std::uint32_t kNoTint = 0xffffffff;

// RGBA bytes, each channel rounded as SDL's modulation takes it.
std::uint32_t PackedTint(Color c);
// Multiplies every pixel of an ARGB8888 surface by the tint.
void ApplyTint(SDL_Surface* surface, std::uint32_t tint);

// A tinted copy of a picture placed a whole number of pixels from the corner.
struct TintedLayer {
  std::uint32_t tint;
  int x, y;  // not negative
};
// The layers laid over each other, in order, into one new ARGB8888 surface of
// `width` x `height`: blended onto a background, it gives what blending each layer
// onto it in turn gives (to the rounding of a level). nullptr when it cannot be made.
SDL_Surface* ComposeTinted(SDL_Surface* picture, const std::vector<TintedLayer>& layers, int width,
                           int height);

}  // namespace vornix
