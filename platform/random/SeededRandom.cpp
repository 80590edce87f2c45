/*
 * Draws through UniformDraw from one engine; an empty range leaves its state unchanged.
 */
#include "platform/random/SeededRandom.h"

#include "platform/random/UniformDraw.h"

namespace vornix {

SeededRandom::SeededRandom(std::uint64_t seed) : _engine(seed) {}

int SeededRandom::Range(int a, int b) {
  return UniformDraw(_engine, a, b);
}

}  // namespace vornix
