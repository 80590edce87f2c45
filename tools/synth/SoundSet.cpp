/*
 * Turns one table of recipes into file names, sampled sounds or WAV files on disk. Each recipe
 * pairs a name and a loop flag with a callable, so listing the names synthesises nothing, while
 * building the sounds runs the callables in table order.
 */
#include "tools/synth/SoundSet.h"

#include <functional>
#include <system_error>

#include "tools/synth/OneShots.h"
#include "tools/synth/ReelLoops.h"
#include "tools/synth/Wav.h"

namespace vornix::synth {

namespace {

struct Recipe {
  std::string fileName;
  std::function<Samples()> make;
  bool isLoop;
};

// The one table of sounds, so names and contents cannot drift apart.
std::vector<Recipe> Recipes() {
  std::vector<Recipe> recipes = {
      {"button.wav", SynthButton, false},
      {"win.wav", SynthWin, false},
      {"credit.wav", SynthCredit, false},
  };
  // The reel stop's takes: "stop.wav" is the clip the game names, "stop.2.wav" ... the
  // others the mixer may play in its place.
  const auto& takes = StopTakes();
  for (std::size_t i = 0; i < takes.size(); ++i) {
    const std::string name = i == 0 ? "stop.wav" : "stop." + std::to_string(i + 1) + ".wav";
    // Puts the takes right after button.wav and in order: button, stop, stop.2, stop.3, stop.4,
    // win, credit. The captured reference outlives the recipe because StopTakes returns a static
    // vector.
    recipes.insert(recipes.begin() + 1 + std::ptrdiff_t(i),
                   {name, [&t = takes[i]] { return SynthStop(t); }, false});
  }
  const auto& flavours = ReelFlavours();
  for (std::size_t i = 0; i < flavours.size(); ++i) {
    recipes.push_back(
        {"reel_" + std::to_string(i) + ".wav", [&f = flavours[i]] { return SynthReelLoop(f); }, true});
  }
  return recipes;
}

}  // namespace

std::vector<std::string> SoundFileNames() {
  std::vector<std::string> names;
  for (const auto& recipe : Recipes()) names.push_back(recipe.fileName);
  return names;
}

std::vector<Sound> SynthAll() {
  std::vector<Sound> sounds;
  for (const auto& recipe : Recipes()) sounds.push_back({recipe.fileName, recipe.make(), recipe.isLoop});
  return sounds;
}

bool WriteAll(const std::filesystem::path& directory, std::string& error) {
  std::error_code code;
  std::filesystem::create_directories(directory, code);
  if (code || !std::filesystem::is_directory(directory)) {
    error = "cannot create the folder " + directory.string();
    return false;
  }
  // Every sound is synthesised before the first is written; when a write fails, the files already
  // saved stay in the folder.
  for (const auto& sound : SynthAll()) {
    if (!WriteWavFile(directory / sound.fileName, sound.samples, error)) return false;
  }
  return true;
}

}  // namespace vornix::synth
