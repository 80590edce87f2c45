/*
 * Flattens the scene tree into a list of rectangles in drawing order, each a picture or a solid
 * fill with its own clip and colour, and draws that list with bare SDL calls. The list can go
 * through a text file and come back in the same order. Scaling and tinting happen once, while a
 * frame object is built from the list, so each later draw is one copy or fill per entry.
 */
#include "bench/PlainDraws.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

#include "platform/engine/World.h"

namespace vornix::bench {
namespace {

// Clamps before scaling, so out-of-range colours saturate instead of wrapping; 0.5 gives 127.5,
// which rounds to 128.
std::uint8_t Byte(float v) {
  return std::uint8_t(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

// Pixel edges, with x1 and y1 just outside the area.
struct Clip {
  int x0, y0, x1, y1;
};

// Adds a node before its children, so children land on top. The clip is passed by value: a mask
// narrows it for its own subtree and leaves siblings alone. An inactive node drops its whole
// subtree.
void Collect(const World& world, const Node& node, Clip clip, std::vector<PlainDraw>& out) {
  if (!node.activeSelf()) return;
  const Rect r = node.WorldRect();
  const Vec2 topLeft =
      world.camera.WorldToScreen(world.screen, {std::fmin(r.xMin, r.xMax), std::fmax(r.yMin, r.yMax)});
  // Pixels per world unit: at 0.01 units per pixel this is 100, and a width of 1.5 units becomes
  // 150 pixels.
  const float perUnit = 1.f / world.camera.UnitsPerPixel(world.screen);
  const int x = int(std::lround(topLeft.x)), y = int(std::lround(topLeft.y));
  const int w = int(std::lround(std::fabs(r.Width()) * perUnit)),
            h = int(std::lround(std::fabs(r.Height()) * perUnit));
  if (const Mask* mask = node.GetMask(); mask && mask->enabled)
    clip = {std::max(clip.x0, x), std::max(clip.y0, y), std::min(clip.x1, x + w), std::min(clip.y1, y + h)};
  // Descendants can only narrow the clip further, so an empty one ends the subtree.
  if (clip.x1 <= clip.x0 || clip.y1 <= clip.y0) return;
  const Image* image = node.GetImage();
  // Concerns this node alone: children may lie outside its rectangle, so they are visited even
  // when it doesn't show.
  const bool shows = x < clip.x1 && y < clip.y1 && x + w > clip.x0 && y + h > clip.y0;
  // No sprite means a solid fill, recorded with an empty file name. A sprite without a file is
  // left out, as it would read as a fill.
  if (image && image->enabled && w > 0 && h > 0 && shows &&
      (!image->sprite || !image->sprite->file.empty())) {
    const Color c = image->color;
    out.push_back({image->sprite ? image->sprite->file.string() : "", x, y, w, h, clip.x0, clip.y0,
                   clip.x1 - clip.x0, clip.y1 - clip.y0, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)});
  }
  for (const auto& child : node.Children()) Collect(world, *child, clip, out);
}

}  // namespace

std::vector<PlainDraw> PlainDrawsOf(const World& world) {
  std::vector<PlainDraw> out;
  for (const auto& root : world.Roots())
    Collect(world, *root, {0, 0, world.screen.width, world.screen.height}, out);
  return out;
}

// The "-" keeps a fill's first field from vanishing between the blanks, and the int casts print
// colours as numbers, not characters.
void WritePlainDraws(const std::filesystem::path& file, const std::vector<PlainDraw>& draws) {
  std::ofstream out(file);
  for (const auto& d : draws)
    out << (d.file.empty() ? "-" : d.file) << ' ' << d.x << ' ' << d.y << ' ' << d.w << ' ' << d.h << ' '
        << d.clipX << ' ' << d.clipY << ' ' << d.clipW << ' ' << d.clipH << ' ' << int(d.r) << ' ' << int(d.g)
        << ' ' << int(d.b) << ' ' << int(d.a) << '\n';
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::vector<PlainDraw> ReadPlainDraws(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::vector<PlainDraw> draws;
  PlainDraw d;
  // Read as ints because >> into a uint8_t would take a single character.
  int r, g, b, a;
  while (in >> d.file >> d.x >> d.y >> d.w >> d.h >> d.clipX >> d.clipY >> d.clipW >> d.clipH >> r >> g >>
         b >> a) {
    if (d.file == "-") d.file.clear();
    d.r = std::uint8_t(r), d.g = std::uint8_t(g), d.b = std::uint8_t(b), d.a = std::uint8_t(a);
    draws.push_back(d);
  }
  return draws;
}

PictureFiles::~PictureFiles() {
  for (auto& [file, surface] : _loaded)
    if (surface) SDL_FreeSurface(surface);
}

// The map owns the surface, so callers must not free it. A failed load stays in the map as null
// and isn't tried again.
SDL_Surface* PictureFiles::Get(const std::string& file) {
  auto [it, added] = _loaded.try_emplace(file, nullptr);
  if (added) {
    if (SDL_Surface* loaded = IMG_Load(file.c_str())) {
      it->second = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(loaded);
    }
  }
  return it->second;
}

// The caller frees the result, which is null when the picture can't be loaded.
SDL_Surface* PreparedSurface(PictureFiles& files, const PlainDraw& draw) {
  SDL_Surface* argb = files.Get(draw.file);
  if (!argb) return nullptr;
  SDL_Surface* sized = SDL_CreateRGBSurfaceWithFormat(0, draw.w, draw.h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!sized) return nullptr;
  SDL_SoftStretchLinear(argb, nullptr, sized, nullptr);
  // The colour applied once, as a modulated blit would apply it.
  SDL_Surface* tinted = SDL_CreateRGBSurfaceWithFormat(0, draw.w, draw.h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (tinted) {
    // Without blending, the blit writes the modulated colour and alpha as they are: red 200 under
    // a tint of 128 becomes 100. Blending here would apply alpha now and again at draw time.
    SDL_SetSurfaceBlendMode(sized, SDL_BLENDMODE_NONE);
    SDL_SetSurfaceColorMod(sized, draw.r, draw.g, draw.b);
    SDL_SetSurfaceAlphaMod(sized, draw.a);
    SDL_BlitSurface(sized, nullptr, tinted, nullptr);
    SDL_SetSurfaceBlendMode(tinted, SDL_BLENDMODE_BLEND);
  }
  SDL_FreeSurface(sized);
  return tinted;
}

PlainFrame::PlainFrame(SDL_Renderer* renderer, const std::vector<PlainDraw>& draws)
    : _renderer(renderer), _draws(draws) {
  PictureFiles files;
  for (const auto& d : _draws) {
    SDL_Texture* texture = nullptr;
    if (!d.file.empty()) {
      if (SDL_Surface* s = PreparedSurface(files, d)) {
        texture = SDL_CreateTextureFromSurface(renderer, s);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_FreeSurface(s);
      }
    }
    // Pushed even when null, so that _textures[i] always belongs to _draws[i].
    _textures.push_back(texture);
  }
}

// Must run before the renderer is destroyed, since that frees its textures too.
PlainFrame::~PlainFrame() {
  for (SDL_Texture* t : _textures)
    if (t) SDL_DestroyTexture(t);
}

void PlainFrame::Draw() {
  SDL_RenderSetClipRect(_renderer, nullptr);
  SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
  SDL_RenderClear(_renderer);
  // Governs fills only; textures carry their own blend mode.
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
  for (size_t i = 0; i < _draws.size(); ++i) {
    const PlainDraw& d = _draws[i];
    SDL_Rect clip{d.clipX, d.clipY, d.clipW, d.clipH}, dest{d.x, d.y, d.w, d.h};
    SDL_RenderSetClipRect(_renderer, &clip);
    if (d.file.empty()) {
      SDL_SetRenderDrawColor(_renderer, d.r, d.g, d.b, d.a);
      SDL_RenderFillRect(_renderer, &dest);
    } else if (_textures[i]) {
      SDL_RenderCopy(_renderer, _textures[i], nullptr, &dest);
    }
  }
  SDL_RenderPresent(_renderer);
}

}  // namespace vornix::bench
