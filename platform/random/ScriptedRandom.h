#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/random/SeededRandom.h"

namespace vornix {

// Test double: hands out the given values in order, then continues with a
// seeded generator. A scripted value outside the requested range throws
// std::out_of_range, so a wrong script fails the test instead of driving the
// game with an impossible draw.
class ScriptedRandom : public Random {
 public:
  explicit ScriptedRandom(std::vector<int> values, std::uint64_t fallbackSeed = 0);

  int Range(int a, int b) override;

  // Appends values after the ones not yet used.
  void Push(std::vector<int> values);
  std::size_t Remaining() const;

 private:
  std::vector<int> _values;
  std::size_t _next = 0;
  SeededRandom _fallback;
};

}  // namespace vornix
