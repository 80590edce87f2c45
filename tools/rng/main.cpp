// vornix-rng-test: the statistical battery on the game's own generator and on the math
// report's fast one, as the spin draws its stops.
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdint>
#include <iostream>

#include "platform/random/SeededRandom.h"
#include "tools/math/FastRandom.h"
#include "tools/rng/RngBattery.h"

// Both batteries run and print before the verdict, so a failure of the first generator does not
// hide the second's figures. The status is 0 only when both pass.
int main(int argc, char** argv) {
  using namespace vornix;
  CLI::App app{"Statistical tests of the game's draws"};
  long long draws = 10'000'000;
  std::uint64_t seed = 1;
  bool isClockSeed = false;
  app.add_option("--draws", draws, "stops per reel and threshold")
      ->check(CLI::Range(1'000LL, 1'000'000'000LL));
  app.add_option("--seed", seed, "seed of both generators");
  app.add_flag("--clock-seed", isClockSeed, "a seed from the clock instead, printed for replay");
  CLI11_PARSE(app, argc, argv);
  // The clock overrides --seed, and must do so before the next line prints the seed, or the replay
  // command would name the wrong one.
  if (isClockSeed) seed = (std::uint64_t)std::chrono::system_clock::now().time_since_epoch().count();

  std::cout << "seed " << seed << ", " << draws << " stops per reel and threshold (replay: --seed " << seed
            << " --draws " << draws << ")\n";
  SeededRandom game(seed);
  // The generator is passed by reference and runs on from one threshold to the next, so a replay
  // needs the same --draws as well as the same seed.
  const rng::BatteryResult gameResult = rng::RunBattery(game, draws);
  std::cout << "\nThe game's generator\n" << gameResult.Text();
  math::FastRandom fast(seed, 0);
  const rng::BatteryResult fastResult = rng::RunBattery(fast, draws);
  std::cout << "\nThe math report's generator\n" << fastResult.Text();
  return gameResult.Passes() && fastResult.Passes() ? 0 : 1;
}
