// plain_screenshot DRAWS OUT.png: the baseline of a headless start with one
// screenshot. A plain SDL program that already knows the frame (the list written by
// plain_draws): it loads each picture, scales and tints it once to its size, blits it
// and writes the PNG at the level screenshots use.
#include <SDL.h>

#include <cstdio>
#include <exception>
#include <vector>

#include "bench/PlainDraws.h"
#include "platform/sdl/PngEncoder.h"

int main(int argc, char** argv) {
  using namespace vornix;
  if (argc != 5) {
    std::fprintf(stderr, "usage: plain_screenshot DRAWS WIDTH HEIGHT OUT.png\n");
    return 2;
  }
  try {
    const auto draws = bench::ReadPlainDraws(argv[1]);
    const int width = std::atoi(argv[2]), height = std::atoi(argv[3]);
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!frame) return 1;
    SDL_FillRect(frame, nullptr, SDL_MapRGBA(frame->format, 0, 0, 0, 255));
    bench::PictureFiles files;
    for (const auto& d : draws) {
      SDL_Rect clip{d.clipX, d.clipY, d.clipW, d.clipH}, dest{d.x, d.y, d.w, d.h};
      SDL_SetClipRect(frame, &clip);
      if (d.file.empty()) {
        SDL_Surface* fill = SDL_CreateRGBSurfaceWithFormat(0, d.w, d.h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(fill, nullptr, SDL_MapRGBA(fill->format, d.r, d.g, d.b, d.a));
        SDL_SetSurfaceBlendMode(fill, SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(fill, nullptr, frame, &dest);
        SDL_FreeSurface(fill);
      } else if (SDL_Surface* s = bench::PreparedSurface(files, d)) {
        SDL_BlitSurface(s, nullptr, frame, &dest);
        SDL_FreeSurface(s);
      }
    }
    // ARGB8888 lies in memory as blue, green, red, alpha here.
    const auto* bytes = static_cast<const std::uint8_t*>(frame->pixels);
    const PngPixels pixels{
        width, height, {bytes, size_t(frame->pitch) * size_t(height)}, size_t(frame->pitch), true};
    std::string error;
    if (!WritePngFile(argv[4], pixels, kFastPng, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    SDL_FreeSurface(frame);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
