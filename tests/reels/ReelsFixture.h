#pragma once
// A fresh world per test on the null backends, with a small picture folder of its own
// (PNG headers only: the engine reads a picture's size from the header), stepped by hand.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/engine/World.h"

namespace vornix::test {

// Writes the 24 bytes of a PNG signature and header chunk for a w × h picture.
inline void WritePngHeader(const std::filesystem::path& file, std::uint32_t w, std::uint32_t h) {
  std::filesystem::create_directories(file.parent_path());
  unsigned char bytes[24] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (int i = 0; i < 4; ++i) {
    bytes[16 + i] = static_cast<unsigned char>(w >> (24 - 8 * i));
    bytes[20 + i] = static_cast<unsigned char>(h >> (24 - 8 * i));
  }
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// The pictures the animated elements load, each at its own native size (a third of
// its pixel size, as the build renders them) so a test can tell which one an element
// took.
class PictureFolder {
 public:
  PictureFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vornix-reels-XXXXXX").string();
    root = ::mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
    for (int id = 0; id <= 6; ++id) {
      WritePngHeader(Picture("Images/item_" + std::to_string(id)), 240, 180 + 3 * id);
      if (id > 0) WritePngHeader(Picture("Images/item_" + std::to_string(id) + "_on"), 255, 195 + 3 * id);
      if (id > 0) WritePngHeader(Picture("Images/item_" + std::to_string(id) + "_blur"), 240, 300 + 3 * id);
    }
    WritePngHeader(Picture("Images/machine_cover_on"), 900, 600);
    WritePngHeader(Picture("Images/bt_free_fire"), 360, 270);
  }
  ~PictureFolder() {
    std::error_code ec;
    if (!root.empty()) std::filesystem::remove_all(root, ec);
  }
  std::filesystem::path Picture(const std::string& path) const { return root / (path + ".png"); }

  std::filesystem::path root;
};

class ReelsTest : public ::testing::Test {
 protected:
  ReelsTest() : world(Options(pictures)) {}

  static WorldOptions Options(const PictureFolder& folder) {
    WorldOptions o;
    o.resources = std::make_shared<Resources>(folder.root);
    o.screen.width = 640;
    o.screen.height = 1136;
    o.screen.safeArea = {0, 0, 640, 1136};
    return o;
  }

  // Frames of one fixed step each, so step n of a motion is frame n.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.RunFrame(0.005);
  }
  // Frames of 1/64 s: sums of it are exact in single precision.
  void Frames(int n, double dt = 1.0 / 64.0) {
    for (int i = 0; i < n; ++i) world.RunFrame(dt);
  }

  PictureFolder pictures;  // built before and removed after the world
  World world;
};

}  // namespace vornix::test
