#pragma once
// Tints applied to pixels once, with the same arithmetic as SDL's colour and alpha
// modulation, so a baked tint draws exactly as a modulated one.
#include <cstdint>

#include "platform/engine/Math.h"

struct SDL_Surface;

namespace vornix {

inline constexpr std::uint32_t kNoTint = 0xffffffff;

// RGBA bytes, each channel rounded as SDL's modulation takes it.
std::uint32_t PackedTint(Color c);
// Multiplies every pixel of an ARGB8888 surface by the tint.
void ApplyTint(SDL_Surface* surface, std::uint32_t tint);

}  // namespace vornix
