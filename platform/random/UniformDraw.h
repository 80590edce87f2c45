#pragma once

#include <random>

namespace vornix {

// Uniform integer in [a, b) from a 64-bit Mersenne Twister, by rejection.
// Written out instead of std::uniform_int_distribution because the standard
// leaves that algorithm to each library, and a seeded run must give the same
// draws with every compiler. Returns a when b <= a.
int UniformDraw(std::mt19937_64& engine, int a, int b);

}  // namespace vornix
