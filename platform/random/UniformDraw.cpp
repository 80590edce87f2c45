#include "platform/random/UniformDraw.h"

#include <cstdint>

namespace vornix {

int UniformDraw(std::mt19937_64& engine, int a, int b) {
  if (b <= a) return a;
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
  // Outputs below 2^64 mod span would make the low values more likely.
  const std::uint64_t rejectBelow = (0 - span) % span;
  std::uint64_t x = engine();
  while (x < rejectBelow) x = engine();
  return static_cast<int>(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(x % span));
}

}  // namespace vornix
