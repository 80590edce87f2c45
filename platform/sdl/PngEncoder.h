#pragma once
// PNG encoding through libpng, at a zlib level the caller picks: screenshots favour
// speed (a larger file), stored pictures the default balance.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vornix {

struct PngSettings {
  int zlibLevel = 6;        // 0 (store) .. 9 (smallest); zlib's own default is 6
  bool fastFilter = false;  // one cheap row filter instead of trying all five per row
};

// What a screenshot is written with: a few times faster than the default, files
// somewhat larger.
inline constexpr PngSettings kFastPng{1, true};

// Rows of 8-bit pixels, top row first, `stride` bytes apart (0: packed).
struct PngPixels {
  int width = 0, height = 0;
  std::span<const std::uint8_t> bytes;
  size_t stride = 0;
  bool bgra = false;  // blue, green, red, alpha in memory (SDL's ARGB8888 here)
};

// Empty on failure, with the reason in error.
std::vector<std::uint8_t> EncodePng(const PngPixels& pixels, const PngSettings& settings, std::string& error);

// Encodes and writes the file; a plain file that could not be written whole is
// removed (a device or a link is left as it was). The reason is the system's.
bool WritePngFile(const std::string& file, const PngPixels& pixels, const PngSettings& settings,
                  std::string& error);

}  // namespace vornix
