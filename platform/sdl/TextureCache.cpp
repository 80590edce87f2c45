#include "platform/sdl/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include "platform/sdl/Tint.h"

namespace vornix {
namespace {

// Frames a piece may go undrawn before it is freed when it is tinted (a step of a
// fade) or its picture is drawn untinted from other pieces since (a resized window's
// or a moved border's old sizes): short enough that those do not pile up.
constexpr long kPassingPieceFrames = 120;
// Frames an untinted piece may go undrawn while its picture is not drawn untinted at
// all: long enough for a panel that opens and closes, or an animation that comes back
// to its pictures every few seconds (a turning wheel's loop of 192 frames leaves some
// 150 between).
constexpr long kRestingPieceFrames = 600;

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// An ARGB8888 surface none of whose pixels lets anything under it show.
bool EveryPixelOpaque(const SDL_Surface* surface) {
  for (int y = 0; y < surface->h; ++y) {
    const auto* row =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < surface->w; ++x)
      if ((row[x] >> 24) != 0xff) return false;
  }
  return true;
}

bool IsThere(const std::filesystem::path& file) {
  std::error_code error;
  return std::filesystem::exists(file, error);
}

SDL_Surface* Decode(const Picture& picture) {
  SurfacePtr surface;
  if (!picture.rgba.empty()) {
    // Pixels from a download: trust the buffer only as far as its own length.
    const size_t w = size_t(picture.pixelWidth), h = size_t(picture.pixelHeight);
    if (picture.pixelWidth <= 0 || picture.pixelHeight <= 0 || picture.rgba.size() < w * h * 4)
      return nullptr;
    surface.reset(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(picture.rgba.data()),
                                                     picture.pixelWidth, picture.pixelHeight, 32,
                                                     picture.pixelWidth * 4, SDL_PIXELFORMAT_RGBA32));
  } else if (!picture.file.empty()) {
    surface.reset(IMG_Load(picture.file.string().c_str()));
  }
  if (!surface) return nullptr;
  return SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0);
}

// The part of the picture stretched to its output size with linear filtering, as
// SDL's own scaled blit does it.
SurfacePtr Stretch(SDL_Surface* pixels, const PieceKey& key) {
  SDL_Rect source{key.x, key.y, key.w, key.h};
  SurfacePtr sized(SDL_CreateRGBSurfaceWithFormat(0, key.width, key.height, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!sized) return nullptr;
  SDL_SetSurfaceBlendMode(pixels, SDL_BLENDMODE_NONE);
  const bool ok = key.w == key.width && key.h == key.height
                      ? SDL_BlitSurface(pixels, &source, sized.get(), nullptr) == 0
                      : SDL_SoftStretchLinear(pixels, &source, sized.get(), nullptr) == 0;
  return ok ? std::move(sized) : nullptr;
}

}  // namespace

size_t TextureCache::PieceHash::operator()(const PieceKey& k) const {
  size_t h = std::hash<std::uint32_t>{}(k.tint);
  for (int v : {k.x, k.y, k.w, k.h, k.width, k.height}) h = h * 1000003u ^ std::hash<int>{}(v);
  return h;
}

TextureCache::~TextureCache() {
  for (auto& [key, entry] : _pictures) Free(entry);
}

void TextureCache::Destroy(SDL_Texture* piece) {
  if (!piece) return;
  _opaque.erase(piece);  // a texture made later may come at the same address
  SDL_DestroyTexture(piece);
}

void TextureCache::Free(Entry& entry) {
  for (auto& [key, made] : entry.pieces) Destroy(made.texture);
  entry.pieces.clear();
  if (entry.whole) SDL_DestroyTexture(entry.whole);
  if (entry.pixels) SDL_FreeSurface(entry.pixels);
  entry.whole = nullptr;
  entry.pixels = nullptr;
}

TextureCache::Entry* TextureCache::Find(const std::shared_ptr<const Picture>& picture) {
  if (!picture) return nullptr;
  auto it = _pictures.find(picture.get());
  if (it != _pictures.end()) {
    // The same address may belong to a newer picture once the old one is gone.
    if (it->second.picture.lock() == picture) {
      // A file that was not there yet (one the browser fetches after the first frame)
      // is looked for again each time the picture is drawn, until it has come.
      Entry& entry = it->second;
      if (!entry.pixels && !entry.isBroken && !picture->file.empty() && IsThere(picture->file)) {
        entry.pixels = Decode(*picture);
        entry.isBroken = !entry.pixels;
      }
      return &entry;
    }
    Free(it->second);
    _pictures.erase(it);
  }
  Entry& entry = _pictures[picture.get()];
  entry.picture = picture;
  entry.pixels = Decode(*picture);
  // One that is there but cannot be decoded is not tried again.
  entry.isBroken = !entry.pixels && (picture->file.empty() || IsThere(picture->file));
  return &entry;
}

bool TextureCache::PixelSize(const std::shared_ptr<const Picture>& picture, int& width, int& height) {
  Entry* entry = Find(picture);
  if (!entry || !entry->pixels) return false;
  width = entry->pixels->w;
  height = entry->pixels->h;
  return true;
}

SDL_Texture* TextureCache::Whole(const std::shared_ptr<const Picture>& picture) {
  Entry* entry = Find(picture);
  if (!entry || !entry->pixels) return nullptr;
  if (!entry->whole) {
    entry->whole = SDL_CreateTextureFromSurface(_renderer, entry->pixels);
    if (entry->whole) {
      SDL_SetTextureBlendMode(entry->whole, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(entry->whole, SDL_ScaleModeLinear);
    }
  }
  return entry->whole;
}

SDL_Texture* TextureCache::Piece(const std::shared_ptr<const Picture>& picture, const PieceKey& key) {
  Entry* entry = Find(picture);
  if (!entry || !entry->pixels) return nullptr;
  if (key.w <= 0 || key.h <= 0 || key.width <= 0 || key.height <= 0 || key.x < 0 || key.y < 0 ||
      key.x + key.w > entry->pixels->w || key.y + key.h > entry->pixels->h)
    return nullptr;
  Made& made = entry->pieces[key];
  made.lastFrame = _frame;
  if (key.tint == kNoTint) entry->lastUntinted = _frame;
  if (made.texture) return made.texture;
  SurfacePtr sized = Stretch(entry->pixels, key);
  if (!sized) return nullptr;
  if (key.tint != kNoTint) ApplyTint(sized.get(), key.tint);
  made.texture = SDL_CreateTextureFromSurface(_renderer, sized.get());
  if (made.texture) {
    SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
    if (EveryPixelOpaque(sized.get())) _opaque.insert(made.texture);
  }
  return made.texture;
}

void TextureCache::EndFrame() {
  ++_frame;
  for (auto it = _pictures.begin(); it != _pictures.end();) {
    Entry& entry = it->second;
    if (entry.picture.expired()) {
      Free(entry);
      it = _pictures.erase(it);
      continue;
    }
    std::erase_if(entry.pieces, [&](auto& piece) {
      const long lastFrame = piece.second.lastFrame;
      const bool isPassing = piece.first.tint != kNoTint || entry.lastUntinted > lastFrame;
      const long keep = isPassing ? kPassingPieceFrames : kRestingPieceFrames;
      if (_frame - lastFrame <= keep) return false;
      Destroy(piece.second.texture);
      return true;
    });
    ++it;
  }
}

size_t TextureCache::PieceCount() const {
  size_t n = 0;
  for (const auto& [key, entry] : _pictures) n += entry.pieces.size();
  return n;
}

}  // namespace vornix
