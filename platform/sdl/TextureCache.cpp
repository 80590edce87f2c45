#include "platform/sdl/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

namespace vornix {

TextureCache::~TextureCache() {
  for (auto& [key, entry] : _textures)
    if (entry.texture) SDL_DestroyTexture(entry.texture);
}

SDL_Texture* TextureCache::Make(const Picture& picture) {
  SDL_Surface* surface = nullptr;
  if (!picture.rgba.empty()) {
    // Pixels from a download: trust the buffer only as far as its own length.
    const size_t w = size_t(picture.pixelWidth), h = size_t(picture.pixelHeight);
    if (picture.pixelWidth <= 0 || picture.pixelHeight <= 0 || picture.rgba.size() < w * h * 4)
      return nullptr;
    surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(picture.rgba.data()),
                                                 picture.pixelWidth, picture.pixelHeight, 32,
                                                 picture.pixelWidth * 4, SDL_PIXELFORMAT_RGBA32);
  } else if (!picture.file.empty()) {
    surface = IMG_Load(picture.file.string().c_str());
  }
  if (!surface) return nullptr;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(_renderer, surface);
  SDL_FreeSurface(surface);
  if (texture) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // Pictures are drawn smaller or larger than their 2x pixels: filter them.
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  }
  return texture;
}

SDL_Texture* TextureCache::Get(const std::shared_ptr<const Picture>& picture) {
  if (!picture) return nullptr;
  auto it = _textures.find(picture.get());
  if (it != _textures.end()) {
    // The same address may belong to a newer picture once the old one is gone.
    if (it->second.picture.lock() == picture) return it->second.texture;
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    _textures.erase(it);
  }
  Entry entry{picture, Make(*picture)};
  _textures.emplace(picture.get(), entry);
  return entry.texture;
}

void TextureCache::Sweep() {
  for (auto it = _textures.begin(); it != _textures.end();) {
    if (it->second.picture.expired()) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = _textures.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace vornix
