/*
 * Turns styled characters into positioned runs of one font each, and those runs into a white
 * picture. LayOutText settles the font size first, by a search that wraps the text anew at each
 * size it tries, then wraps once more at the chosen size and places the lines by the alignment.
 * Shaper gives each character its font, and both measuring and placing go through its Runs, so the
 * widths used for wrapping agree with the positions. The runs hold plain font pointers, so
 * RenderLayout has to be called while those fonts are still open.
 */
#include "platform/sdl/TextLayout.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/sdl/FontCache.h"

namespace vornix {
namespace {

constexpr int kMaxPixelSize = 1000;

// Appends one code point in one to four bytes, by its range: U+00E9 takes two, 0xC0 | 3 and 0x80 |
// 0x29, which gives C3 A9.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

bool IsSpace(char32_t c) {
  return c == ' ' || c == '\t' || c == 0x3000 || c == 0xA0;
}

// Where a line may break: a space, but not a no-break space ("5.54 %", "1 000").
bool IsBreak(char32_t c) {
  return IsSpace(c) && c != 0xA0;
}

// The fonts of one pixel size and the font each character is drawn with.
class Shaper {
 public:
  // Chooses a font for each character up front. Only a reference to the characters is kept, so
  // they must outlive the Shaper and stay unchanged.
  Shaper(const std::vector<StyledChar>& chars, const TextFonts& fonts, int pixelSize, FontCache& cache)
      : _chars(chars) {
    TTF_Font* regular = cache.Get(fonts.regular, pixelSize, false);
    TTF_Font* italic = fonts.italic.empty() ? cache.Get(fonts.regular, pixelSize, true)
                                            : cache.Get(fonts.italic, pixelSize, false);
    TTF_Font* fallback = nullptr;
    TTF_Font* fallbackItalic = nullptr;
    // A fallback that is the regular font itself could add no glyphs, so it is not loaded.
    if (!fonts.fallback.empty() && fonts.fallback != fonts.regular) {
      fallback = cache.Get(fonts.fallback, pixelSize, false);
      fallbackItalic = fonts.fallbackItalic.empty() ? cache.Get(fonts.fallback, pixelSize, true)
                                                    : cache.Get(fonts.fallbackItalic, pixelSize, false);
    }
    // Without an italic font, italic characters are drawn upright rather than dropped.
    if (!italic) italic = regular;
    _main = regular;
    _fonts.reserve(chars.size());
    for (const auto& c : chars) {
      TTF_Font* font = c.italic ? italic : regular;
      TTF_Font* other = c.italic ? fallbackItalic : fallback;
      // The fallback is taken only when it really has the glyph; otherwise the character stays
      // with the label's font. Spaces stay there too, so their width does not depend on the
      // fallback.
      if (font && other && !IsSpace(c.code) && !TTF_GlyphIsProvided32(font, c.code) &&
          TTF_GlyphIsProvided32(other, c.code))
        font = other;
      _fonts.push_back(font);
    }
  }

  TTF_Font* Main() const { return _main; }

  // Calls emit(font, utf8) for each run of one font in [begin, end).
  template <class Emit>
  void Runs(size_t begin, size_t end, Emit&& emit) const {
    std::string utf8;
    for (size_t i = begin; i < end;) {
      TTF_Font* font = _fonts[i];
      utf8.clear();
      // The first pass always matches, as the font was read from this same index, so each round of
      // the outer loop consumes at least one character.
      for (; i < end && _fonts[i] == font; ++i) {
        char32_t c = _chars[i].code;
        // A tab is measured and drawn as a single space.
        AppendUtf8(utf8, c == '\t' ? ' ' : c);
      }
      if (font) emit(font, utf8);
    }
  }

  // Measures whole runs instead of adding up single characters, so kerning inside a run counts. A
  // run that cannot be measured adds nothing, just as LayOutText skips it.
  int Width(size_t begin, size_t end) const {
    int total = 0;
    Runs(begin, end, [&](TTF_Font* font, const std::string& utf8) {
      int w = 0, h = 0;
      if (TTF_SizeUTF8(font, utf8.c_str(), &w, &h) == 0) total += w;
    });
    return total;
  }

 private:
  const std::vector<StyledChar>& _chars;
  // One entry per character, at the same index; null where no font could be loaded, and Runs
  // passes over those.
  std::vector<TTF_Font*> _fonts;
  TTF_Font* _main = nullptr;
};

struct Line {
  size_t begin, end;  // characters shown (trailing spaces left out)
  int width;
};

struct Wrapped {
  std::vector<Line> lines;
  bool forcedBreak = false;  // a word wider than the box had to be split
};

// Breaks greedily: each line takes words while they fit. The spaces at a break belong to neither
// line, and each '\n' starts a new paragraph.
Wrapped Wrap(const std::vector<StyledChar>& chars, const Shaper& shaper, int boxWidth) {
  Wrapped out;
  size_t paragraph = 0;
  // The <= lets an empty last paragraph through, so "a\n" gives two lines, the second one empty.
  while (paragraph <= chars.size()) {
    size_t paragraphEnd = paragraph;
    while (paragraphEnd < chars.size() && chars[paragraphEnd].code != '\n') ++paragraphEnd;
    size_t lineStart = paragraph, lineEnd = paragraph;  // empty line so far
    bool lineHasWords = false;
    size_t i = paragraph;
    while (i < paragraphEnd) {
      size_t wordStart = i;
      while (i < paragraphEnd && IsBreak(chars[i].code)) ++i;  // spaces before the word
      size_t inkStart = i;
      while (i < paragraphEnd && !IsBreak(chars[i].code)) ++i;
      size_t wordEnd = i;
      if (inkStart == wordEnd) break;            // only trailing spaces are left
      if (!lineHasWords) wordStart = lineStart;  // leading spaces of a paragraph stay
      // Measured from the start of the line, so the spaces between the words count as well.
      if (shaper.Width(lineStart, wordEnd) <= boxWidth) {
        lineEnd = wordEnd;
        lineHasWords = true;
        continue;
      }
      if (lineHasWords) {
        out.lines.push_back({lineStart, lineEnd, shaper.Width(lineStart, lineEnd)});
        lineStart = inkStart;
        // Going back to the word has it measured again as the first of its line, where it may turn
        // out to need splitting.
        i = inkStart;  // the word starts the next line
        lineHasWords = false;
        continue;
      }
      // A word wider than the box on its own: split it where it stops fitting.
      out.forcedBreak = true;
      // At least one character is taken even if it is too wide, or the loop would never advance.
      // If three characters of "abcdef" fit, the cut stops at 3 and "def" is handled as a new
      // word.
      size_t cut = wordStart + 1;
      while (cut < wordEnd && shaper.Width(wordStart, cut + 1) <= boxWidth) ++cut;
      out.lines.push_back({wordStart, cut, shaper.Width(wordStart, cut)});
      lineStart = cut;
      i = cut;
    }
    // A paragraph without words still gets a line, of width 0, so blank lines take up height.
    out.lines.push_back({lineStart, lineEnd, lineHasWords ? shaper.Width(lineStart, lineEnd) : 0});
    paragraph = paragraphEnd + 1;
  }
  return out;
}

int LineStep(TTF_Font* main, float lineSpacing) {
  return int(std::lround(float(TTF_FontLineSkip(main)) * lineSpacing));
}

// Rounds to whole pixels: size 14 at 1.5 pixels per unit gives 21. A result of 0 means too small
// to draw, which the callers check for.
int PixelSize(int fontSize, float pixelsPerUnit) {
  return std::clamp(int(std::lround(float(fontSize) * pixelsPerUnit)), 0, kMaxPixelSize);
}

bool Fits(const std::vector<StyledChar>& chars, const TextFonts& fonts, int fontSize, float lineSpacing,
          TextBox box, FontCache& cache) {
  int pixelSize = PixelSize(fontSize, box.pixelsPerUnit);
  // With nothing to draw, nothing can overflow, so such a size counts as fitting.
  if (pixelSize <= 0) return true;
  Shaper shaper(chars, fonts, pixelSize, cache);
  if (!shaper.Main()) return true;
  Wrapped wrapped = Wrap(chars, shaper, box.width);
  // Best fit prefers a smaller size to a split word.
  if (wrapped.forcedBreak) return false;
  int lines = int(wrapped.lines.size());
  // The last line counts with its font height, not the step: three lines with a step of 20 and a
  // height of 18 need 58.
  int height = (lines - 1) * LineStep(shaper.Main(), lineSpacing) + TTF_FontHeight(shaper.Main());
  return height <= box.height;
}

// The largest size in [min, max] at which the text fits; the minimum when none does.
int BestFitSize(const std::vector<StyledChar>& chars, const TextFonts& fonts, const TextParams& params,
                TextBox box, FontCache& cache) {
  // The two limits may come in either order.
  int lo = std::min(params.bestFitMinSize, params.bestFitMaxSize);
  int hi = std::max(params.bestFitMinSize, params.bestFitMaxSize);
  if (Fits(chars, fonts, hi, params.lineSpacing, box, cache)) return hi;
  while (lo < hi) {
    // Rounding up makes mid greater than lo, so the loop ends even when the two are neighbours.
    // From 10 to 20 with 14 the largest fit, it tries 15, 12, 13 and 14. The search relies on
    // smaller sizes fitting whenever a larger one does.
    int mid = (lo + hi + 1) / 2;
    if (Fits(chars, fonts, mid, params.lineSpacing, box, cache))
      lo = mid;
    else
      hi = mid - 1;
  }
  return lo;
}

// Column and Row rely on the anchors being numbered row by row: 5 is column 2 of row 1, the middle
// right.
int Column(TextAnchor a) {
  return int(a) % 3;
}  // 0 left, 1 centre, 2 right
int Row(TextAnchor a) {
  return int(a) / 3;
}  // 0 upper, 1 middle, 2 lower

}  // namespace

TextLayout LayOutText(const std::vector<StyledChar>& chars, const TextFonts& fonts, const TextParams& params,
                      TextBox box, FontCache& cache) {
  TextLayout layout;
  // On this and the other early returns the layout has no runs, which RenderLayout answers with
  // nullptr.
  if (chars.empty() || box.width <= 0 || box.height <= 0) return layout;
  layout.fontSize = params.bestFit ? BestFitSize(chars, fonts, params, box, cache) : params.fontSize;
  layout.pixelSize = PixelSize(layout.fontSize, box.pixelsPerUnit);
  if (layout.pixelSize <= 0) return layout;
  Shaper shaper(chars, fonts, layout.pixelSize, cache);
  TTF_Font* main = shaper.Main();
  if (!main) return layout;

  Wrapped wrapped = Wrap(chars, shaper, box.width);
  const int step = LineStep(main, params.lineSpacing);
  const int lineHeight = TTF_FontHeight(main);
  const int ascent = TTF_FontAscent(main);
  const int lines = int(wrapped.lines.size());
  const int height = (lines - 1) * step + lineHeight;
  int maxWidth = 0;
  for (auto& line : wrapped.lines) maxWidth = std::max(maxWidth, line.width);
  layout.lineCount = lines;
  layout.fits = !wrapped.forcedBreak && maxWidth <= box.width && height <= box.height;

  // May be negative for text taller than the box: 70 in a box of 50 starts at -10 when centred and
  // at -20 when aligned to the bottom.
  const int top = Row(params.alignment) == 0   ? 0
                  : Row(params.alignment) == 1 ? (box.height - height) / 2
                                               : box.height - height;
  // The bounds start inside out, and each run placed widens them.
  int minX = box.width, maxX = 0, minY = box.height, maxY = 0;
  for (int n = 0; n < lines; ++n) {
    const Line& line = wrapped.lines[n];
    int x = Column(params.alignment) == 0   ? 0
            : Column(params.alignment) == 1 ? (box.width - line.width) / 2
                                            : box.width - line.width;
    const int y = top + n * step;
    // The callback moves x on by each run's width, so it depends on Runs going from left to right.
    shaper.Runs(line.begin, line.end, [&](TTF_Font* font, const std::string& utf8) {
      int w = 0, h = 0;
      if (TTF_SizeUTF8(font, utf8.c_str(), &w, &h) != 0) return;
      // Runs of another font sit on the main font's baseline.
      int runY = y + ascent - TTF_FontAscent(font);
      layout.runs.push_back({utf8, font, x, runY});
      minX = std::min(minX, x);
      maxX = std::max(maxX, x + w);
      minY = std::min(minY, runY);
      maxY = std::max(maxY, runY + std::max(h, TTF_FontHeight(font)));
      x += w;
    });
  }
  // Text of nothing but spaces and line breaks ends here, with its line count set but no area.
  if (layout.runs.empty()) return layout;
  // At 24 pixels this is 6 on each side, hence twice the margin in the width and height below.
  const int margin = 2 + layout.pixelSize / 6;  // slanted glyphs reach past their advance
  layout.left = minX - margin;
  layout.top = minY - margin;
  layout.width = maxX - minX + 2 * margin;
  layout.height = maxY - minY + 2 * margin;
  return layout;
}

SDL_Surface* RenderLayout(const TextLayout& layout) {
  if (layout.runs.empty() || layout.width <= 0 || layout.height <= 0) return nullptr;
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, layout.width, layout.height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return nullptr;
  // Transparent white, so blending white glyphs in leaves no dark fringe.
  SDL_FillRect(surface, nullptr, 0x00FFFFFF);
  const SDL_Color white{255, 255, 255, 255};
  for (const auto& run : layout.runs) {
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(run.font, run.utf8.c_str(), white);
    // A run that fails to render is left out and the others are still drawn.
    if (!glyphs) continue;
    SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_BLEND);
    // Run positions are relative to the text box; taking off the layout's corner makes them
    // relative to the surface.
    SDL_Rect at{run.x - layout.left, run.y - layout.top, glyphs->w, glyphs->h};
    SDL_BlitSurface(glyphs, nullptr, surface, &at);
    SDL_FreeSurface(glyphs);
  }
  return surface;
}

}  // namespace vornix
