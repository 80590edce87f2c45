#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/synth/Levels.h"

namespace vornix::synth {

// 16-bit PCM mono WAV at SampleRate. Values beyond full scale are clamped
// (never wrapped) and NaN is written as silence.
std::vector<std::uint8_t> EncodeWav(const Samples& samples);

// Writes the file through a temporary beside it, so an interrupted build never
// leaves a truncated sound under the final name. Returns false and fills
// `error` when the file cannot be written.
bool WriteWavFile(const std::filesystem::path& path, const Samples& samples, std::string& error);

}  // namespace vornix::synth
