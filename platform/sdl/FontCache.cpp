#include "platform/sdl/FontCache.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <fstream>
#include <vector>

namespace vornix {
namespace {
// Best fit tries a handful of sizes per text; this keeps every size of a screen open.
constexpr size_t kWorkingSet = 48;
constexpr std::streamsize kMaxFontBytes = 64 << 20;

// The whole file, or nothing when it cannot be read or is absurdly large.
std::vector<unsigned char> ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return {};
  const std::streamsize size = in.tellg();
  if (size <= 0 || size > kMaxFontBytes) return {};
  std::vector<unsigned char> bytes(static_cast<size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return {};
  return bytes;
}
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
    // Opened from memory: FreeType reads a font in many small pieces, each a seek and
    // a read on a file, and best fit opens every font at several sizes.
    const std::vector<unsigned char>& data =
        _files.try_emplace(std::get<0>(key), ReadFile(file)).first->second;
    if (!data.empty() && data.size() <= size_t(kMaxFontBytes))
      entry.font = TTF_OpenFontRW(SDL_RWFromConstMem(data.data(), int(data.size())), 1, pixelSize);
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
