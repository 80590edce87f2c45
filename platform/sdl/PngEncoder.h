#pragma once
// PNG encoding through libpng, at a zlib level the caller picks: screenshots favour
// speed (a larger file), stored pictures the default balance.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vornix {

struct PngSettings {
  int zlibLevel = 6;  // 0 (store) .. 9 (smallest); zlib's own default is 6
  bool fastFilter = false;  // one cheap row filter instead of trying all five per row
};

// What a screenshot is written with: a few times faster than the default, files
// somewhat larger.
inline constexpr PngSettings kFastPng{1, true};

// RGBA, 8 bits a channel, top row first; rgba must hold width * height * 4 bytes.
// Empty on failure, with the reason in error.
std::vector<std::uint8_t> EncodePng(int width, int height, std::span<const std::uint8_t> rgba,
                                    const PngSettings& settings, std::string& error);

// Encodes and writes the file; a file that could not be written whole is removed.
bool WritePngFile(const std::string& file, int width, int height, std::span<const std::uint8_t> rgba,
                  const PngSettings& settings, std::string& error);

}  // namespace vornix
