#pragma once
// The baseline the renderer is measured against: the pictures of a frame as a plain
// SDL program would draw them if it knew the frame in advance, each picture scaled
// once to the size it is drawn, its colour applied once, then copied unscaled into
// the frame every time. Texts are left out (both sides draw them the same way), so
// the baseline is if anything a little too fast.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace vornix {
class World;
}

namespace vornix::bench {

// One picture (or, without a file, a plain rectangle) at its output rectangle, cut by
// the masks above it. Pixels, top-left origin.
struct PlainDraw {
  std::string file;
  int x = 0, y = 0, w = 0, h = 0;
  int clipX = 0, clipY = 0, clipW = 0, clipH = 0;
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
};

// The pictures and rectangles of the world's frame, in drawing order.
std::vector<PlainDraw> PlainDrawsOf(const World& world);
// One draw a line; "-" stands for the file of a plain rectangle.
void WritePlainDraws(const std::filesystem::path& file, const std::vector<PlainDraw>& draws);
std::vector<PlainDraw> ReadPlainDraws(const std::filesystem::path& file);

// Picture files, each loaded once (ARGB8888); nullptr for one that does not load.
class PictureFiles {
 public:
  PictureFiles() = default;
  ~PictureFiles();
  PictureFiles(const PictureFiles&) = delete;
  PictureFiles& operator=(const PictureFiles&) = delete;
  SDL_Surface* Get(const std::string& file);

 private:
  std::map<std::string, SDL_Surface*> _loaded;
};

// A draw's picture scaled to its size and tinted: what a program that knows its frame
// prepares once. nullptr when the picture does not load.
SDL_Surface* PreparedSurface(PictureFiles& files, const PlainDraw& draw);

// The prepared draws as textures of one renderer, drawn again and again.
class PlainFrame {
 public:
  PlainFrame(SDL_Renderer* renderer, const std::vector<PlainDraw>& draws);
  ~PlainFrame();
  PlainFrame(const PlainFrame&) = delete;
  PlainFrame& operator=(const PlainFrame&) = delete;
  void Draw();

 private:
  SDL_Renderer* _renderer;
  std::vector<PlainDraw> _draws;
  std::vector<SDL_Texture*> _textures;  // nullptr for plain rectangles
};

}  // namespace vornix::bench
