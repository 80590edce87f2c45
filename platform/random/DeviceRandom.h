#pragma once

#include <random>

#include "platform/random/Random.h"

namespace vornix {

// The game's generator outside tests: seeded once from std::random_device.
class DeviceRandom : public Random {
 public:
  DeviceRandom();

  int Range(int a, int b) override;

 private:
  std::mt19937_64 _engine;
};

}  // namespace vornix
