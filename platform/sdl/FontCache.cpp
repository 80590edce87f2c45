#include "platform/sdl/FontCache.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <vector>

namespace vornix {
namespace {
// Best fit tries a handful of sizes per text; this keeps every size of a screen open.
constexpr size_t kWorkingSet = 48;
}  // namespace

FontCache::FontCache() : _ready(TTF_Init() == 0) {}

FontCache::~FontCache() {
  for (auto& [key, entry] : _fonts)
    if (entry.font) TTF_CloseFont(entry.font);
  _fonts.clear();
  if (_ready) TTF_Quit();
}

TTF_Font* FontCache::Get(const std::filesystem::path& file, int pixelSize, bool syntheticItalic) {
  if (!_ready || file.empty() || pixelSize <= 0) return nullptr;
  Key key{file.string(), pixelSize, syntheticItalic};
  auto it = _fonts.find(key);
  if (it == _fonts.end()) {
    Entry entry;
    entry.font = TTF_OpenFont(file.string().c_str(), pixelSize);
    if (entry.font && syntheticItalic) TTF_SetFontStyle(entry.font, TTF_STYLE_ITALIC);
    it = _fonts.emplace(key, entry).first;
  }
  it->second.lastUse = ++_uses;
  return it->second.font;
}

void FontCache::Trim() {
  if (_fonts.size() <= kWorkingSet) return;
  std::vector<std::pair<long, Key>> byAge;
  for (auto& [key, entry] : _fonts) byAge.emplace_back(entry.lastUse, key);
  std::sort(byAge.begin(), byAge.end());
  for (size_t i = 0; i + kWorkingSet < byAge.size(); ++i) {
    auto it = _fonts.find(byAge[i].second);
    if (it->second.font) TTF_CloseFont(it->second.font);
    _fonts.erase(it);
  }
}

}  // namespace vornix
