#pragma once

#include <cstdint>
#include <random>

#include "platform/random/Random.h"

namespace vornix {

// Reproducible draws: the same seed gives the same sequence on every platform.
class SeededRandom : public Random {
 public:
  explicit SeededRandom(std::uint64_t seed);

  int Range(int a, int b) override;

 private:
  std::mt19937_64 _engine;
};

}  // namespace vornix
