#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/synth/Levels.h"

namespace vornix::synth {

struct Sound {
  std::string fileName;  // as the game loads it under Sounds/
  Samples samples;
  bool isLoop;
};

// File names of every sound, in a fixed order.
std::vector<std::string> SoundFileNames();

std::vector<Sound> SynthAll();

// Writes every sound into `directory` (created if missing). Returns false and
// fills `error` at the first file that cannot be written.
bool WriteAll(const std::filesystem::path& directory, std::string& error);

}  // namespace vornix::synth
