/*
 * Encodes samples into a complete WAV image in memory, then puts it on disk in two steps: write a
 * temporary, then rename it over the final name. The header and samples go through the same
 * little-endian helpers, so the bytes do not depend on the host's byte order.
 */
#include "tools/synth/Wav.h"

#include <cmath>
#include <fstream>
#include <system_error>

namespace vornix::synth {

namespace {

constexpr int BytesPerSample = 2;

// Byte by byte: GCC 12 takes a range insert into the freshly reserved vector for an
// overflow (-Wstringop-overflow) in optimised builds.
void PutText(std::vector<std::uint8_t>& out, const char (&text)[5]) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(text[i]));
}

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  // Low byte first: 44100 (0xAC44) becomes 44 AC 00 00.
  for (int shift = 0; shift < 32; shift += 8)
    out.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFF));
}

std::int16_t ToPcm(float sample) {
  if (std::isnan(sample)) return 0;
  const double scaled = std::round(static_cast<double>(sample) * 32767.0);
  // Clamped before the cast, since converting an out-of-range double to an integer is undefined.
  // Full scale maps to 32767 and -32767; only input below -1 can reach -32768.
  if (scaled > 32767.0) return 32767;
  if (scaled < -32768.0) return -32768;
  return static_cast<std::int16_t>(scaled);
}

}  // namespace

std::vector<std::uint8_t> EncodeWav(const Samples& samples) {
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * BytesPerSample);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  PutText(out, "RIFF");
  // Counts what follows this field: the 44-byte header less its first 8, plus the data. A hundred
  // samples give 200 data bytes and 236 here.
  PutU32(out, 36 + dataBytes);
  PutText(out, "WAVE");
  PutText(out, "fmt ");
  PutU32(out, 16);
  PutU16(out, 1);  // PCM
  PutU16(out, 1);  // mono
  PutU32(out, SampleRate);
  PutU32(out, SampleRate * BytesPerSample);
  PutU16(out, BytesPerSample);
  PutU16(out, 16);
  PutText(out, "data");
  PutU32(out, dataBytes);
  for (float s : samples) PutU16(out, static_cast<std::uint16_t>(ToPcm(s)));
  return out;
}

bool WriteWavFile(const std::filesystem::path& path, const Samples& samples, std::string& error) {
  const auto bytes = EncodeWav(samples);
  auto temporary = path;
  temporary += ".tmp";
  std::error_code code;
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    file.close();  // closing flushes, so a full disk shows up here
    // One check covers a failed open, write or close, because the stream keeps its error state.
    if (!file) {
      std::filesystem::remove(temporary, code);
      error = "cannot write " + temporary.string();
      return false;
    }
  }
  // The stream is closed by now, and rename replaces an existing file of that name.
  std::filesystem::rename(temporary, path, code);
  if (code) {
    std::filesystem::remove(temporary, code);
    error = "cannot write " + path.string();
    return false;
  }
  return true;
}

}  // namespace vornix::synth
