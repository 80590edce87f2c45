#pragma once
// Lays a label's text out in its box: best fit, words wrapped to the box width,
// lines spaced by the line spacing, one of nine alignments, italic runs, and a
// fallback font for glyphs the label's font lacks. Everything here is in output
// pixels with a top-left origin; font sizes are in design units.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/Elements.h"
#include "platform/sdl/RichText.h"

typedef struct _TTF_Font TTF_Font;  // NOLINT(bugprone-reserved-identifier): SDL_ttf names it so
struct SDL_Surface;

namespace vornix {

class FontCache;

struct TextFonts {
  std::filesystem::path regular;
  std::filesystem::path italic;    // empty: the regular font slanted
  std::filesystem::path fallback;  // empty: none
  std::filesystem::path fallbackItalic;
};

struct TextParams {
  int fontSize = kDefaultFontSize;
  bool bestFit = false;
  int bestFitMinSize = kDefaultBestFitMinSize;
  int bestFitMaxSize = kDefaultBestFitMaxSize;
  float lineSpacing = 1;
  TextAnchor alignment = TextAnchor::UpperLeft;
};

struct TextBox {
  int width = 0, height = 0;  // output pixels
  float pixelsPerUnit = 1;    // output pixels per design unit of font size
};

struct LaidRun {
  std::string utf8;
  TTF_Font* font = nullptr;
  int x = 0, y = 0;  // top-left of the run's line box, relative to the text box
};

struct TextLayout {
  std::vector<LaidRun> runs;
  int fontSize = 0;   // design units, after best fit
  int pixelSize = 0;  // the size glyphs are rendered at
  int lineCount = 0;
  bool fits = false;  // every line and the whole height fit the box
  // Bounds of the inked area relative to the box (with a margin for slanted glyphs).
  int left = 0, top = 0, width = 0, height = 0;
};

TextLayout LayOutText(const std::vector<StyledChar>& chars, const TextFonts& fonts, const TextParams& params,
                      TextBox box, FontCache& cache);

// White glyphs on a transparent surface of the layout's bounds (the caller tints it);
// nullptr for an empty layout. The caller frees it.
SDL_Surface* RenderLayout(const TextLayout& layout);

}  // namespace vornix
