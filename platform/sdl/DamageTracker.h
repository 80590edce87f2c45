#pragma once
// What changed on screen since the last frame. A frame is first written down as a
// list of draws (a texture copy or a filled rectangle, each with its source,
// destination, colour and clip); the tracker compares that list with the previous
// frame's and answers the few rectangles where the two can differ. Drawing only the
// draws that touch those rectangles, clipped to them, onto the previous frame's
// pixels gives exactly the frame a whole redraw gives; showing only those
// rectangles is all a window has to push.
#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace vornix {

// One draw of a frame. A texture copy when `texture` is set, else a rectangle
// filled with `color` (blended).
struct DrawItem {
  SDL_Texture* texture = nullptr;
  std::uintptr_t serial = 0;  // which texture lives at that address (see DamageTracker::Add)
  SDL_Rect source{};          // texture pixels
  SDL_FRect dest{};           // output pixels
  SDL_Rect clip{};            // output pixels the draw may touch
  std::uint32_t color = 0;    // RGBA bytes: the colour modulation, or the fill
  SDL_Rect area{};            // what the draw can touch: dest rounded outwards, clipped
  bool scaled = false;        // source and dest differ in size: SDL scales, and its
                              // result under a clip depends on the clip itself
  bool opaque = false;        // an unscaled copy that lets nothing under it show

  bool SameDraw(const DrawItem& o) const;
};

struct Damage {
  bool whole = true;            // everything changed (or nothing is known of before)
  std::vector<SDL_Rect> areas;  // otherwise: where it did, disjoint; none when still
};

class DamageTracker {
 public:
  // Starts a frame drawn into an output of this size; the last one becomes "before".
  void Begin(int outputWidth, int outputHeight);
  // Draws that cannot touch a pixel are left out.
  void Add(DrawItem item);
  // Compares the frame with the one before. With `anyChangeIsWhole` (a target that
  // keeps nothing between frames) a frame that differs at all is wholly changed.
  const Damage& Finish(bool anyChangeIsWhole = false);
  // The next frame counts as wholly changed (the output's pixels were lost or are
  // shown anew).
  void Forget();

  const std::vector<DrawItem>& Items() const { return _now; }
  const Damage& Last() const { return _damage; }

 private:
  void Mark(const SDL_Rect& area);
  void Disjoin();
  bool CoverScaledDraws();

  int _width = 0, _height = 0;
  bool _known = false;  // the previous frame was drawn at this size and kept
  std::vector<DrawItem> _now, _before;
  std::vector<std::uint64_t> _hashesNow, _hashesBefore;
  std::vector<int> _nextSame;
  std::unordered_map<std::uint64_t, int> _firstSame;
  Damage _damage;
};

}  // namespace vornix
