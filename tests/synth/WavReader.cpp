/*
 * Parses a WAV file held in memory so that tests can check its header fields and samples. ReadWav
 * walks the chunks after the 12-byte RIFF header, reads numbers through U16 and U32, and steps
 * over chunks it does not use. ReadBytes supplies the bytes when the sound is on disk.
 */
#include "tests/synth/WavReader.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace vornix::synth::test {

namespace {

std::uint16_t U16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t U32(const std::uint8_t* p) {
  return U16(p) | (static_cast<std::uint32_t>(U16(p + 2)) << 16);
}

}  // namespace

std::optional<WavContents> ReadWav(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    return std::nullopt;
  }
  WavContents wav;
  wav.riffSize = U32(bytes.data() + 4);
  bool hasFmt = false, hasData = false;
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::uint8_t* chunk = bytes.data() + at;
    const std::uint32_t size = U32(chunk + 4);
    // The loop condition keeps at + 8 within the buffer, so the subtraction cannot wrap below
    // zero.
    if (size > bytes.size() - at - 8) return std::nullopt;
    const std::uint8_t* body = chunk + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
      hasFmt = true;
      wav.fmtSize = size;
      wav.format = U16(body);
      wav.channels = U16(body + 2);
      wav.sampleRate = U32(body + 4);
      wav.byteRate = U32(body + 8);
      wav.blockAlign = U16(body + 12);
      wav.bitsPerSample = U16(body + 14);
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      hasData = true;
      wav.dataSize = size;
      // An odd last byte is left out, since i + 1 must lie inside the chunk.
      for (std::uint32_t i = 0; i + 1 < size; i += 2)
        wav.samples.push_back(static_cast<std::int16_t>(U16(body + i)));
    }
    // Chunks start at even offsets: a 5-byte body advances 14, counting its header and one pad
    // byte.
    at += 8 + size + (size & 1);
  }
  if (!hasFmt || !hasData) return std::nullopt;
  return wav;
}

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace vornix::synth::test
