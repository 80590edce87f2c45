#pragma once
// How much the animated elements move. Reduced motion is for players whom sweeping
// reels, pulses and flashes trouble: the reels take their targets after a short run,
// the highlights and covers stay still, and nothing about a spin's result changes.
namespace vornix {

enum class Motion { Full, Reduced };

// With reduced motion the reels' delays shrink to this share of their length.
inline constexpr float kReducedMotionTime = 0.25f;
// ... and a reel that takes its target never has more than this many cells to travel.
inline constexpr int kReducedMotionTravel = 3;
// The steady look of a flashing machine cover (the flash swings from 0.1 to 0.5).
inline constexpr float kReducedMotionCoverAlpha = 0.3f;

}  // namespace vornix
