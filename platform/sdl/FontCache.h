#pragma once
// Open fonts by file, pixel size and synthetic italic. Glyphs are rendered at the
// size they are shown at, so text stays sharp on any screen.
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

// SDL_ttf's own name for its font, declared here so users need not see SDL_ttf.h.
typedef struct _TTF_Font TTF_Font;  // NOLINT(bugprone-reserved-identifier)

namespace vornix {

class FontCache {
 public:
  FontCache();
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  // nullptr when the file cannot be opened. Valid until the next Trim.
  TTF_Font* Get(const std::filesystem::path& file, int pixelSize, bool syntheticItalic);
  // Closes the fonts used least recently beyond a working set.
  void Trim();
  bool IsReady() const { return _ready; }

 private:
  struct Entry {
    TTF_Font* font = nullptr;
    long lastUse = 0;
  };
  using Key = std::tuple<std::string, int, bool>;
  std::map<Key, Entry> _fonts;
  std::map<std::string, std::vector<unsigned char>> _files;  // read once; outlive their fonts
  long _uses = 0;
  bool _ready = false;
};

}  // namespace vornix
