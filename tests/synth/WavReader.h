#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace vornix::synth::test {

// An independent reader for what the synthesiser writes: RIFF/WAVE with a
// "fmt " and a "data" chunk, 16-bit samples.
struct WavContents {
  std::uint32_t riffSize = 0;
  std::uint32_t fmtSize = 0;
  std::uint16_t format = 0;
  std::uint16_t channels = 0;
  std::uint32_t sampleRate = 0;
  std::uint32_t byteRate = 0;
  std::uint16_t blockAlign = 0;
  std::uint16_t bitsPerSample = 0;
  std::uint32_t dataSize = 0;
  std::vector<std::int16_t> samples;
};

// Empty when the bytes are not a well-formed file of that kind.
std::optional<WavContents> ReadWav(const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path);

}  // namespace vornix::synth::test
