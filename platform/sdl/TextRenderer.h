#pragma once
// Text elements rendered to textures, cached per text, font, sizes and box so a still
// frame costs nothing; renderings unused for a while are freed. Glyphs are white and
// tinted when drawn, so a label and its outline share one texture.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Elements.h"
#include "platform/sdl/FontCache.h"
#include "platform/sdl/TextLayout.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace vornix {

class Resources;

// The font a label falls back to for glyphs its own font lacks.
inline constexpr const char* kFallbackFont = "Fonts/Rambla-Bold";

struct TextRendering {
  SDL_Texture* texture = nullptr;                // white glyphs, tinted when drawn
  int left = 0, top = 0, width = 0, height = 0;  // relative to the box, output pixels
  int fontSize = 0;                              // design units, after best fit
  int lineCount = 0;
  SDL_Surface* pixels = nullptr;  // the white glyphs, kept to make tinted copies
  // Copies with a tint applied (PackedTint), made on first use: the software
  // renderer copies them unmodulated, several times faster than a tinted blit.
  mutable std::vector<std::pair<std::uint32_t, SDL_Texture*>> tinted;
  // The text over its outline as one picture (see TextRenderer::Outlined).
  struct OutlinedCopy {
    std::uint32_t fill, outline;
    std::vector<std::pair<int, int>> offsets;
    SDL_Texture* texture;
  };
  mutable std::vector<OutlinedCopy> outlined;
  long firstFrame = 0;  // the frame it was rendered in
};

class TextRenderer {
 public:
  explicit TextRenderer(SDL_Renderer* renderer);
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  // nullptr when there is nothing to draw (no font, empty text, no room).
  const TextRendering* Get(const Text& text, TextBox box);
  // The rendering in a tint; nullptr when the copy cannot be made.
  SDL_Texture* Tinted(const TextRendering& rendering, std::uint32_t tint);
  // The rendering in `fill` over copies of it in `outline` moved by `offsets` (whole
  // pixels, each -span..span), as one picture whose corner lies `span` pixels up and
  // left of the rendering's: one draw instead of five. nullptr when it cannot be made.
  SDL_Texture* Outlined(const TextRendering& rendering, std::uint32_t fill, std::uint32_t outline,
                        const std::vector<std::pair<int, int>>& offsets, int span);
  // Whether the rendering was made before this frame: a text that changes every frame
  // (a count-up) is not worth an outlined copy.
  bool Settled(const TextRendering& rendering) const { return rendering.firstFrame < _frame; }
  // Called once per drawn frame: frees renderings not used lately.
  void EndFrame();
  size_t Size() const { return _renderings.size(); }

 private:
  struct Entry {
    TextRendering rendering;
    long lastFrame = 0;
  };
  const TextFonts& FontsFor(const Font& font);
  static void Free(TextRendering& rendering);

  SDL_Renderer* _renderer;
  FontCache _fonts;
  std::map<std::string, Entry> _renderings;
  std::map<std::string, TextFonts> _fontSets;
  std::map<std::filesystem::path, std::unique_ptr<Resources>> _roots;
  long _frame = 0;
};

}  // namespace vornix
