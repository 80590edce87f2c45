#pragma once
// Killing the real program at a chosen moment and reading back what it saved, for the
// kill test and for `make soak`.
#include <chrono>
#include <filesystem>
#include <string>

#include "game/SecurityPlayerPrefs.h"

namespace vornix::soak {

// A script of `spins` spin presses; after each settled spin the game's dump is written
// to "<dumpDir>/shown-<n>.json", so the spins the game had shown are known after a kill.
std::string SpinScript(int spins, const std::filesystem::path& dumpDir);

// Runs the program headless on `script` and `dataDir`; kills it with SIGKILL after
// `delay` unless it ends first. Returns the time the run took.
std::chrono::milliseconds RunAndKill(const std::string& binary, const std::filesystem::path& dataDir,
                                     const std::filesystem::path& script, std::chrono::milliseconds delay);

// Runs the program as RunAndKill does on a SpinScript, and kills it `delay` after the
// dump of spin `afterSpin` appeared in `dumpDir` (0: `delay` after the start), unless
// it ends first. A kill moment needs no earlier run to measure the run's length.
void RunAndKillAfterSpin(const std::string& binary, const std::filesystem::path& dataDir,
                         const std::filesystem::path& script, const std::filesystem::path& dumpDir,
                         int afterSpin, std::chrono::milliseconds delay);

struct SavedSpins {
  long long credit = 0;
  long long wins = 0;
  int spins = 0;
  int shownSpins = 0;  // the highest spin count a written dump showed
  // The saved credit, spin count and total of wins belong to one completed spin
  // (every spin stakes 3 on six machines, from 1000 credits).
  bool IsWhole() const { return credit == 1000 - 18LL * spins + wins; }
  // Spins the game showed as done that are not in the saved state.
  int Lost() const { return shownSpins > spins ? shownSpins - spins : 0; }
};

// Reads the saved state of `dataDir` with the shipped key material, and the dumps in
// `dumpDir` (removing them).
SavedSpins ReadSavedSpins(const std::filesystem::path& dataDir, const std::filesystem::path& dumpDir,
                          const KeyMaterial& keys);

// The key material of the shipped settings.json in `resourceDir`.
KeyMaterial ShippedKeys(const std::filesystem::path& resourceDir);

}  // namespace vornix::soak
