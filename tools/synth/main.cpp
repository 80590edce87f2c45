// vornix-synth: writes the game's sound effects as WAV files.
#include <cstdio>
#include <string>
#include <string_view>

#include "tools/synth/SoundSet.h"

namespace {

constexpr const char* Usage =
    "usage: vornix-synth OUT_DIR   write every sound into OUT_DIR\n"
    "       vornix-synth --list    print the file names\n"
    "       vornix-synth --stats   print duration, peak and RMS of each sound\n";

}  // namespace

int main(int argc, char** argv) {
  using namespace vornix::synth;
  // Exactly one argument is accepted, either an option or the output folder. Exit codes are 2 for
  // wrong usage, 1 for a failed write and 0 for success.
  if (argc != 2) {
    std::fputs(Usage, stderr);
    return 2;
  }
  const std::string_view argument = argv[1];
  if (argument == "--list") {
    for (const auto& name : SoundFileNames()) std::printf("%s\n", name.c_str());
    return 0;
  }
  if (argument == "--stats") {
    for (const auto& sound : SynthAll()) {
      std::printf("%-12s %6.3f s  peak %.3f  rms %.3f%s\n", sound.fileName.c_str(), SecondsOf(sound.samples),
                  Peak(sound.samples), Rms(sound.samples), sound.isLoop ? "  loop" : "");
    }
    return 0;
  }
  // Must come after the known options. A mistyped one such as --lst prints the usage instead of
  // becoming a folder name; a folder that really starts with a dash can be given as ./-name.
  if (argument.starts_with("-")) {
    std::fputs(Usage, stderr);
    return 2;
  }
  std::string error;
  if (!WriteAll(argv[1], error)) {
    std::fprintf(stderr, "vornix-synth: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
