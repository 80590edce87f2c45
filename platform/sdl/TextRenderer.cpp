/*
 * Keeps a texture for each text as it was laid out, so that layout and rendering happen only when
 * something about the text or its box changes. Get looks the text up by a key of all its inputs
 * and on a miss parses, lays out and renders it. Tinted and Outlined then add coloured copies to
 * that rendering, made from its white pixels. Everything belongs to the cache entry and is freed
 * with it, so pointers handed out must not be kept past EndFrame, which drops old entries.
 */
#include "platform/sdl/TextRenderer.h"

#include <SDL.h>

#include <cstdio>

#include "platform/engine/Resources.h"
#include "platform/sdl/Tint.h"

namespace vornix {
namespace {

// A counter that changes every frame leaves one rendering per frame behind; keep a
// second's worth so labels that blink in and out are not rendered again each time.
constexpr long kKeepFrames = 60;

// The resource root a font was found under: its file is root / (path + extension).
std::filesystem::path RootOf(const Font& font) {
  // Goes up one directory for each part of the path: "Fonts/A" has two, so from "res/Fonts/A.ttf"
  // the root is "res".
  const std::filesystem::path path(font.path);
  std::filesystem::path root = font.file;
  for (auto it = path.begin(); it != path.end(); ++it) root = root.parent_path();
  return root;
}

// Whatever changes the picture has to be part of the key, or a stale rendering would be returned.
// Line spacings equal to four decimals share one entry.
std::string Key(const Text& text, const TextBox& box) {
  std::string key = text.text;
  key += '\x1f';
  key += text.font->file.string();
  char numbers[160];
  std::snprintf(numbers, sizeof numbers, "\x1f%d|%d|%d|%d|%.4f|%d|%d|%d|%d|%.5f", text.fontSize, text.bestFit,
                text.bestFitMinSize, text.bestFitMaxSize, double(text.lineSpacing), int(text.alignment),
                text.richText, box.width, box.height, double(box.pixelsPerUnit));
  key += numbers;
  return key;
}

}  // namespace

TextRenderer::TextRenderer(SDL_Renderer* renderer) : _renderer(renderer) {}

TextRenderer::~TextRenderer() {
  for (auto& [key, entry] : _renderings) Free(entry.rendering);
}

// TextRendering has no destructor, so its textures and surface are released only here. Copies that
// could not be made are stored as null and skipped.
void TextRenderer::Free(TextRendering& rendering) {
  for (auto& [tint, texture] : rendering.tinted)
    if (texture) SDL_DestroyTexture(texture);
  rendering.tinted.clear();
  for (auto& copy : rendering.outlined)
    if (copy.texture) SDL_DestroyTexture(copy.texture);
  rendering.outlined.clear();
  if (rendering.texture) SDL_DestroyTexture(rendering.texture);
  if (rendering.pixels) SDL_FreeSurface(rendering.pixels);
  rendering.texture = nullptr;
  rendering.pixels = nullptr;
}

SDL_Texture* TextRenderer::Tinted(const TextRendering& rendering, std::uint32_t tint) {
  for (const auto& [made, texture] : rendering.tinted)
    if (made == tint) return texture;
  SDL_Texture* texture = nullptr;
  if (rendering.pixels) {
    // The tint goes onto a duplicate, as the white pixels are needed again for other tints.
    if (SDL_Surface* copy = SDL_DuplicateSurface(rendering.pixels)) {
      ApplyTint(copy, tint);
      texture = SDL_CreateTextureFromSurface(_renderer, copy);
      if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
      SDL_FreeSurface(copy);
    }
  }
  // A failure is stored too, so it is not tried again on each draw.
  rendering.tinted.emplace_back(tint, texture);
  return texture;
}

SDL_Texture* TextRenderer::Outlined(const TextRendering& rendering, std::uint32_t fill, std::uint32_t outline,
                                    const std::vector<std::pair<int, int>>& offsets, int span) {
  // Offsets are compared in order, so the same ones listed differently make a second copy.
  for (const auto& copy : rendering.outlined)
    if (copy.fill == fill && copy.outline == outline && copy.offsets == offsets) return copy.texture;
  SDL_Texture* texture = nullptr;
  if (rendering.pixels) {
    std::vector<TintedLayer> layers;
    layers.reserve(offsets.size() + 1);
    // Adding span keeps positions from going negative: with a span of 2, an offset of -2 lands at
    // 0 and one of 2 at 4, in a picture 4 pixels larger each way. The fill comes last, to lie on
    // top.
    for (auto [x, y] : offsets) layers.push_back({outline, x + span, y + span});
    layers.push_back({fill, span, span});
    if (SDL_Surface* made = ComposeTinted(rendering.pixels, layers, rendering.pixels->w + 2 * span,
                                          rendering.pixels->h + 2 * span)) {
      texture = SDL_CreateTextureFromSurface(_renderer, made);
      if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
      SDL_FreeSurface(made);
    }
  }
  rendering.outlined.push_back({fill, outline, offsets, texture});
  return texture;
}

// The fonts are looked up once per font file. The reference returned stays valid as the map grows,
// since std::map does not move its elements.
const TextFonts& TextRenderer::FontsFor(const Font& font) {
  const std::string id = font.file.string();
  if (auto it = _fontSets.find(id); it != _fontSets.end()) return it->second;
  auto root = RootOf(font);
  // Creates an empty slot for a new root, filled on the next line; fonts under the same root share
  // one Resources.
  auto& resources = _roots[root];
  if (!resources) resources = std::make_unique<Resources>(root);
  TextFonts fonts;
  fonts.regular = font.file;
  // Without an italic file the path stays empty, and the layout then slants the regular font.
  if (auto italic = resources->LoadFont(font.path + "-Italic")) fonts.italic = italic->file;
  if (auto fallback = resources->LoadFont(kFallbackFont)) {
    fonts.fallback = fallback->file;
    if (auto italic = resources->LoadFont(std::string(kFallbackFont) + "-Italic"))
      fonts.fallbackItalic = italic->file;
  }
  return _fontSets.emplace(id, fonts).first->second;
}

const TextRendering* TextRenderer::Get(const Text& text, TextBox box) {
  if (!text.font || text.text.empty() || box.width <= 0 || box.height <= 0 || !(box.pixelsPerUnit > 0))
    return nullptr;
  std::string key = Key(text, box);
  auto it = _renderings.find(key);
  if (it == _renderings.end()) {
    std::vector<StyledChar> chars = ParseRichText(text.text, text.richText);
    // Control characters other than line breaks and tabs have no glyph to show.
    std::erase_if(chars,
                  [](const StyledChar& c) { return c.code < 0x20 && c.code != '\n' && c.code != '\t'; });
    TextParams params{text.fontSize,       text.bestFit,     text.bestFitMinSize,
                      text.bestFitMaxSize, text.lineSpacing, text.alignment};
    TextLayout layout = LayOutText(chars, FontsFor(*text.font), params, box, _fonts);
    Entry entry;
    entry.rendering = {nullptr,       layout.left,     layout.top,      layout.width,
                       layout.height, layout.fontSize, layout.lineCount};
    entry.rendering.firstFrame = _frame;
    if (SDL_Surface* surface = RenderLayout(layout)) {
      entry.rendering.texture = SDL_CreateTextureFromSurface(_renderer, surface);
      entry.rendering.pixels = surface;
      if (entry.rendering.texture) SDL_SetTextureBlendMode(entry.rendering.texture, SDL_BLENDMODE_BLEND);
    }
    // The entry is stored even when rendering gave no texture, so a text that shows nothing is not
    // laid out again every frame. The local copy holds the same pointers but frees nothing.
    it = _renderings.emplace(std::move(key), entry).first;
  }
  // Stamped on hits and misses alike; this is what keeps an entry alive in EndFrame.
  it->second.lastFrame = _frame;
  return it->second.rendering.texture ? &it->second.rendering : nullptr;
}

void TextRenderer::EndFrame() {
  for (auto it = _renderings.begin(); it != _renderings.end();) {
    // An entry last used in frame 10 survives the end of frame 70 and is freed at the end of frame
    // 71.
    if (_frame - it->second.lastFrame > kKeepFrames) {
      Free(it->second.rendering);
      it = _renderings.erase(it);
    } else {
      ++it;
    }
  }
  _fonts.Trim();
  // Advanced last, so the ages above are counted from the frame just drawn, and what was rendered
  // in it counts as settled from the next one on.
  ++_frame;
}

}  // namespace vornix
