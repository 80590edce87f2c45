#pragma once

namespace vornix {

// Source of uniform random integers for the game's draws.
class Random {
 public:
  virtual ~Random() = default;

  // Uniform integer in [a, b). Returns a when b <= a, so a caller's empty
  // range never reaches undefined behaviour.
  virtual int Range(int a, int b) = 0;
};

}  // namespace vornix
