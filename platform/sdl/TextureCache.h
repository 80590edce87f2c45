#pragma once
// One texture per picture, made on first draw: from the PNG on disk, or from the
// pixels of a picture made in memory. A picture that is gone takes its texture with it.
#include <memory>
#include <unordered_map>

#include "platform/engine/Resources.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace vornix {

class TextureCache {
 public:
  explicit TextureCache(SDL_Renderer* renderer) : _renderer(renderer) {}
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // nullptr when the picture cannot be decoded (remembered, not retried).
  SDL_Texture* Get(const std::shared_ptr<const Picture>& picture);
  // Frees the textures of pictures nobody holds any more.
  void Sweep();
  size_t Size() const { return _textures.size(); }

 private:
  struct Entry {
    std::weak_ptr<const Picture> picture;
    SDL_Texture* texture = nullptr;
  };
  SDL_Texture* Make(const Picture& picture);

  SDL_Renderer* _renderer;
  std::unordered_map<const Picture*, Entry> _textures;
};

}  // namespace vornix
