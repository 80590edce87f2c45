// vornix-soak: kills the game with SIGKILL at random moments, round after round, and
// checks that every spin it showed as done was saved whole.
//   vornix-soak --binary PATH --resources DIR [--rounds N] [--spins N] [--seed N]
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "tools/soak/KillRound.h"

namespace {

namespace fs = std::filesystem;
using namespace vornix::soak;

// The random default seed is printed at the start, so the same delays can be drawn again with
// --seed.
struct Options {
  std::string binary;
  fs::path resources;
  int rounds = 1000;
  int spins = 20;
  unsigned long long seed = std::random_device{}();
};

bool Parse(int argc, char** argv, Options& out) {
  // Arguments are read as name and value pairs. A name left without a value is skipped by the loop
  // and caught by the final test: argc counts the program too, so whole pairs make it odd. Numbers
  // that do not parse throw, which main turns into its own message.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i], value = argv[i + 1];
    if (name == "--binary")
      out.binary = value;
    else if (name == "--resources")
      out.resources = value;
    else if (name == "--rounds")
      out.rounds = std::stoi(value);
    else if (name == "--spins")
      out.spins = std::stoi(value);
    else if (name == "--seed")
      out.seed = std::stoull(value);
    else
      return false;
  }
  return argc % 2 == 1 && !out.binary.empty() && !out.resources.empty() && out.rounds > 0 && out.spins > 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  try {
    if (!Parse(argc, argv, options)) {
      std::fprintf(stderr,
                   "usage: vornix-soak --binary PATH --resources DIR [--rounds N] [--spins N] [--seed N]\n");
      return 2;
    }
  } catch (const std::exception&) {
    std::fprintf(stderr, "vornix-soak: --rounds, --spins and --seed take whole numbers\n");
    return 2;
  }
  std::string pattern = (fs::temp_directory_path() / "vornix-soak-XXXXXX").string();
  // mkdtemp writes the chosen name into the pattern itself, so the path is taken from it only
  // afterwards.
  if (!mkdtemp(pattern.data())) return 1;
  const fs::path dir = pattern, data = dir / "data", dumps = dir / "dumps";
  fs::create_directories(dumps);
  // The temporary stream closes at the end of this statement, so the script is complete on disk
  // before the game reads it.
  std::ofstream(dir / "script.txt") << SpinScript(options.spins, dumps);
  const auto keys = ShippedKeys(options.resources);

  // The run's real length, so that the kills fall inside it.
  const auto length = RunAndKill(options.binary, data, dir / "script.txt", std::chrono::hours(1));
  // The measuring run's save goes, so that the first round starts as a new player.
  fs::remove_all(data);
  // Called for its side effect of removing the measuring run's dumps; the figures are not used. It
  // opens a store under the data directory, which is why that is removed once more.
  ReadSavedSpins(data, dumps, keys);
  fs::remove_all(data);
  std::printf("seed %llu; one run of %d spins takes %lld ms\n", options.seed, options.spins,
              static_cast<long long>(length.count()));

  std::mt19937_64 pick(options.seed);
  long long spins = 0, lost = 0, torn = 0;
  int before = 0;
  for (int round = 1; round <= options.rounds; ++round) {
    // Both ends are included, so a kill can come right at the start or as late as the measured
    // length.
    const auto delay =
        std::chrono::milliseconds(std::uniform_int_distribution<long long>(0, length.count())(pick));
    RunAndKill(options.binary, data, dir / "script.txt", delay);
    const SavedSpins saved = ReadSavedSpins(data, dumps, keys);
    // The save carries over between rounds and its spin count is a running total, so only the
    // difference belongs to this round: 12 before and 19 now adds 7.
    spins += saved.spins - before;
    lost += saved.Lost();
    // After 10 spins with 50 credits won, a whole save holds 1000 - 180 + 50 = 870 credits;
    // another figure counts as torn.
    if (!saved.IsWhole()) ++torn;
    if (saved.Lost() > 0 || !saved.IsWhole())
      std::printf(
          "round %d (kill after %lld ms): saved %d spins, credit %lld, wins %lld; the game showed %d\n",
          round, static_cast<long long>(delay.count()), saved.spins, saved.credit, saved.wins,
          saved.shownSpins);
    before = saved.spins;
    // A fresh player before the credits run low, so that no bonus is ever needed.
    if (saved.credit < 300) {
      // Without the save the spin count starts at 0 again, and `before` has to follow or the next
      // difference would be wrong.
      fs::remove_all(data);
      before = 0;
    }
  }
  fs::remove_all(dir);
  std::printf("rounds %d, spins %lld, lost %lld, torn %lld\n", options.rounds, spins, lost, torn);
  return lost == 0 && torn == 0 ? 0 : 1;
}
