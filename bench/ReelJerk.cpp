// reel_jerk X0 Y0 X1 Y1 SHOT.png...: how evenly a reel moves through a series of
// screenshots. Each shot's pixels in the rectangle (a strip of the reel's column,
// pixels, top-left origin, exclusive upper edges) are compared with the last shot's:
// the shift is the vertical offset (whole pixels from -30 to 130, then refined to a
// fraction by a parabola) at which the two agree best, by the mean squared difference
// of their grey levels. Prints the shifts and their jerk (tests/support/FrameJerk.h).
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <vector>

#include "tests/support/FrameJerk.h"

namespace {

using Grey = std::vector<std::vector<double>>;  // rows of the rectangle

bool ReadGrey(const char* file, int x0, int y0, int x1, int y1, Grey& out) {
  SDL_Surface* loaded = IMG_Load(file);
  if (!loaded) return false;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return false;
  const bool inside = x0 >= 0 && y0 >= 0 && x1 <= rgba->w && y1 <= rgba->h && x0 < x1 && y0 < y1;
  if (inside) {
    out.assign(size_t(y1 - y0), std::vector<double>(size_t(x1 - x0)));
    const auto* pixels = static_cast<const Uint8*>(rgba->pixels);
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const Uint8* p = pixels + size_t(y) * size_t(rgba->pitch) + size_t(x) * 4;
        out[size_t(y - y0)][size_t(x - x0)] = (p[0] + p[1] + p[2]) / 3.0;
      }
  }
  SDL_FreeSurface(rgba);
  return inside;
}

// The s at which later[y] best matches earlier[y - s] (the strip moving down by s).
double Shift(const Grey& earlier, const Grey& later) {
  const int n = int(earlier.size());
  std::map<int, double> cost;
  for (int s = -30; s <= 130; ++s) {
    double total = 0;
    int rows = 0;
    for (int y = std::max(0, s); y < std::min(n, n + s); ++y, ++rows)
      for (size_t x = 0; x < later[size_t(y)].size(); ++x) {
        const double d = later[size_t(y)][x] - earlier[size_t(y - s)][x];
        total += d * d;
      }
    if (rows >= n / 3) cost[s] = total / rows;
  }
  int best = 0;
  double lowest = std::numeric_limits<double>::infinity();
  for (auto [s, c] : cost)
    if (c < lowest) best = s, lowest = c;
  if (cost.count(best - 1) && cost.count(best + 1)) {
    const double a = cost[best - 1], b = cost[best], c = cost[best + 1];
    if (a - 2 * b + c > 0) return best + 0.5 * (a - c) / (a - 2 * b + c);
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 8) {
    std::fprintf(stderr, "usage: reel_jerk X0 Y0 X1 Y1 SHOT.png SHOT.png SHOT.png...\n");
    return 2;
  }
  const int x0 = std::atoi(argv[1]), y0 = std::atoi(argv[2]), x1 = std::atoi(argv[3]),
            y1 = std::atoi(argv[4]);
  std::vector<double> shifts;
  Grey last, now;
  for (int i = 5; i < argc; ++i) {
    if (!ReadGrey(argv[i], x0, y0, x1, y1, now)) {
      std::fprintf(stderr, "reel_jerk: cannot read the rectangle of %s\n", argv[i]);
      return 1;
    }
    if (i > 5) shifts.push_back(Shift(last, now));
    last.swap(now);
  }
  std::printf("shifts (pixels):");
  for (double s : shifts) std::printf(" %.1f", s);
  double sum = 0;
  int moving = 0;
  for (double s : shifts)
    if (s >= 6) sum += s, ++moving;
  std::printf("\nmoving frames %d, mean shift %.2f px, jerk %.4f\n", moving, moving ? sum / moving : 0.0,
              vornix::FrameJerk(shifts));
  return 0;
}
