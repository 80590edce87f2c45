#pragma once

#include <cstdint>

namespace vornix::synth {

// Seeded white noise. A fixed generator (not std::uniform_real_distribution,
// whose output differs between standard libraries) keeps builds reproducible.
class Noise {
 public:
  explicit Noise(std::uint32_t seed);

  // Next value, uniform in [-1, 1).
  float Next();

 private:
  std::uint32_t _state;
};

}  // namespace vornix::synth
