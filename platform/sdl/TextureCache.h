#pragma once
// Pictures as the renderer draws them. Each picture is decoded once; on a software
// renderer it is then drawn from pieces already scaled to the pixel size they take on
// screen (and already tinted where the tint holds still), so a frame is made of
// unscaled copies: SDL's scaled, filtered, tinted blits cost about ten times as much.
// Pieces are made on first use and freed when unused for a while: soon when tinted
// or when their picture is drawn from other untinted pieces since (a new screen size
// or a moved border simply makes new ones), later when the picture rests (it may come
// back). A picture that is gone takes its pixels and pieces with it.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "platform/engine/Resources.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace vornix {

// Part of a picture (texture pixels) shown at a size (output pixels) in a tint.
struct PieceKey {
  int x = 0, y = 0, w = 0, h = 0;
  int width = 0, height = 0;
  std::uint32_t tint = 0xffffffff;  // RGBA bytes (PackedTint); white draws the picture as it is
  bool operator==(const PieceKey&) const = default;
};

class TextureCache {
 public:
  explicit TextureCache(SDL_Renderer* renderer) : _renderer(renderer) {}
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The picture's pixel size; false when it cannot be decoded (remembered, not retried)
  // or its file is not there yet (looked for again on the next call).
  bool PixelSize(const std::shared_ptr<const Picture>& picture, int& width, int& height);
  // The whole picture as one texture, to be scaled when drawn.
  SDL_Texture* Whole(const std::shared_ptr<const Picture>& picture);
  // A piece at its output size with its tint applied; nullptr when it cannot be made.
  SDL_Texture* Piece(const std::shared_ptr<const Picture>& picture, const PieceKey& key);
  // Whether a piece covers every pixel it is drawn on (no pixel of it is see-through).
  bool Opaque(const SDL_Texture* piece) const { return _opaque.contains(piece); }
  // Called once per drawn frame: frees pieces unused lately and pictures nobody holds.
  void EndFrame();
  size_t Size() const { return _pictures.size(); }
  size_t PieceCount() const;

 private:
  struct PieceHash {
    size_t operator()(const PieceKey& k) const;
  };
  struct Made {
    SDL_Texture* texture = nullptr;
    long lastFrame = 0;
  };
  struct Entry {
    std::weak_ptr<const Picture> picture;
    SDL_Surface* pixels = nullptr;  // ARGB8888, the format SDL blends fastest
    SDL_Texture* whole = nullptr;
    bool isBroken = false;  // decoding failed on a file that is there
    std::unordered_map<PieceKey, Made, PieceHash> pieces;
    long lastUntinted = 0;  // the last frame an untinted piece of it was drawn
  };
  Entry* Find(const std::shared_ptr<const Picture>& picture);
  void Free(Entry& entry);
  void Destroy(SDL_Texture* piece);

  SDL_Renderer* _renderer;
  std::unordered_map<const Picture*, Entry> _pictures;
  std::unordered_set<const SDL_Texture*> _opaque;
  long _frame = 0;
};

}  // namespace vornix
