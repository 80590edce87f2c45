#pragma once
// Draws a world with SDL2: into a window's renderer, or into a software surface of
// the world's screen size for headless screenshots (made on first use, so runs that
// never take one never draw). Roots in order, each node before its children, later
// siblings on top; translation and scale only.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Elements.h"
#include "platform/engine/Math.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Screen.h"
#include "platform/sdl/SliceGeometry.h"
#include "platform/sdl/Viewport.h"

struct SDL_FRect;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace vornix {

class DamageTracker;
struct Damage;
class Node;
class TextureCache;
class TextRenderer;
struct TextRendering;
struct Picture;

// A drawn frame read back, RGBA, top row first.
struct FrameCapture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  Color At(int x, int y) const;  // clear outside the frame
};

// How pictures reach their drawn size: scaled by SDL at every draw (what a graphics
// card does for free), or kept as pieces already at that size (what a software
// renderer needs to draw a frame in a few milliseconds).
enum class PictureScaling { KeepAtSize, AtDraw };

// Whether a frame is drawn whole; only where it differs from the last one (on a
// target that keeps its pixels between frames); or whole when it differs at all and
// not at all when it stood still (a graphics card's back buffer keeps nothing, but a
// frame not shown leaves the last one on the display).
enum class Redrawing { Whole, Changed, WholeWhenChanged };

class SdlRenderer : public Renderer {
 public:
  static std::shared_ptr<SdlRenderer> Offscreen(PictureScaling scaling = PictureScaling::KeepAtSize,
                                                Redrawing redrawing = Redrawing::Whole);
  // Draws into a renderer the caller owns and keeps alive longer than this. A
  // software renderer redraws what changed, an accelerated one every changed frame
  // whole.
  static std::shared_ptr<SdlRenderer> ForWindow(SDL_Renderer* renderer);
  ~SdlRenderer() override;

  void Draw(const World& world) override;
  bool Screenshot(const World& world, const std::string& file, std::string& error) override;
  // Draws the frame and reads it back at the screen's pixel size.
  bool Capture(const World& world, FrameCapture& out, std::string& error);

  // Where a screen of this size sits in the current output (letterbox fit).
  Viewport ViewportFor(const Screen& screen) const;
  // What the last Draw changed in the output: all of it, or a few areas (none when
  // the frame stood still), which is all a window needs to show anew.
  const Damage& LastDamage() const;
  // The next Draw draws everything (the output's pixels were lost or shown anew).
  void RedrawWhole();
  // Frees every texture and forgets the window's renderer; later draws do nothing.
  void Detach();
  size_t CachedTextures() const;  // pictures decoded
  size_t CachedPieces() const;
  size_t CachedTexts() const;

 private:
  struct Frame;
  struct Clip {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // output pixels, exclusive upper edge
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
  };
  SdlRenderer();
  bool EnsureTarget(const Screen& screen, std::string& error);
  void Release();
  void DrawNode(const Frame& frame, const Node& node, const Clip& clip);
  void DrawImage(const Frame& frame, const Node& node, const Clip& clip);
  // One picture of an image over a design-space rectangle; `tintKey` tells its tint
  // apart from the other picture's of the same image.
  void DrawPicture(const Frame& frame, const Node& node, const std::shared_ptr<const Picture>& sprite,
                   Color color, ImageType type, const Rect& rect, const Clip& clip, const void* tintKey);
  void DrawPatches(const Frame& frame, const std::shared_ptr<const Picture>& picture,
                   const std::vector<Patch>& patches, Color color, Vec2 offset, bool fading);
  // Whether an image's or text's colour differs from the last frame's (it is fading
  // or flashing).
  bool TintChanged(const void* element, Color color);
  void DrawText(const Frame& frame, const Node& node);
  // Writes a draw of the frame down under the current clip; source nullptr is the
  // whole texture, texture nullptr a filled rectangle.
  void Record(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& dest, Color color);

  SDL_Renderer* _renderer = nullptr;
  SDL_Surface* _surface = nullptr;  // offscreen target
  bool _offscreen = false;
  PictureScaling _scaling = PictureScaling::KeepAtSize;
  Redrawing _redrawing = Redrawing::Whole;
  std::unique_ptr<DamageTracker> _damage;
  Clip _clip;  // of the node being drawn
  std::unordered_map<const void*, Color> _tintsNow, _tintsBefore;
  std::unique_ptr<TextureCache> _textures;
  std::unique_ptr<TextRenderer> _texts;
  bool _fillsWithPictures = false;  // a graphics card's renderer: filled rectangles as _whitePixel
  SDL_Texture* _whitePixel = nullptr;
};

}  // namespace vornix
