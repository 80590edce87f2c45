#include "platform/random/DeviceRandom.h"

#include "platform/random/UniformDraw.h"

namespace vornix {

namespace {

std::mt19937_64 SeedFromDevice() {
  std::random_device device;
  // Fill the whole engine state through seed_seq rather than one 32-bit word.
  std::seed_seq seeds{device(), device(), device(), device(), device(), device(), device(), device()};
  return std::mt19937_64(seeds);
}

}  // namespace

DeviceRandom::DeviceRandom() : _engine(SeedFromDevice()) {}

int DeviceRandom::Range(int a, int b) {
  return UniformDraw(_engine, a, b);
}

}  // namespace vornix
