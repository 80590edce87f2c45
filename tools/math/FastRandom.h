#pragma once
// The simulation's generator: xoshiro256** (Blackman and Vigna), seeded through
// SplitMix64, with unbiased ranges by Lemire's multiply-and-reject. A few
// nanoseconds a draw where the game's generator (a Mersenne twister behind a
// virtual call, a 64-bit modulo per draw) takes several times that; the draws made
// with it are still the game's own (DrawTargets is generic over the generator).
#include <cstdint>

namespace vornix::math {

class FastRandom {
 public:
  // One independent stream per (seed, stream).
  FastRandom(std::uint64_t seed, std::uint64_t stream) {
    std::uint64_t x = seed ^ (stream * 0xD1B54A32D192ED03ull);
    for (auto& word : _s) word = SplitMix64(x);
  }

  // Uniform integer in [a, b); a when b <= a, as the game's generator does.
  int Range(int a, int b) {
    if (b <= a) return a;
    const std::uint32_t range = std::uint32_t(std::int64_t(b) - a);
    std::uint64_t m = std::uint64_t(Next32()) * range;
    if (std::uint32_t(m) < range) {
      const std::uint32_t floor = (0u - range) % range;  // values below it would bias the result
      while (std::uint32_t(m) < floor) m = std::uint64_t(Next32()) * range;
    }
    return int(std::int64_t(a) + std::int64_t(m >> 32));
  }

  std::uint64_t Next() {
    const std::uint64_t result = Rotl(_s[1] * 5, 7) * 9;
    const std::uint64_t t = _s[1] << 17;
    _s[2] ^= _s[0];
    _s[3] ^= _s[1];
    _s[1] ^= _s[2];
    _s[0] ^= _s[3];
    _s[2] ^= t;
    _s[3] = Rotl(_s[3], 45);
    return result;
  }

 private:
  // Both halves of every 64-bit output serve, the upper one first.
  std::uint32_t Next32() {
    if (_hasLower) {
      _hasLower = false;
      return _lower;
    }
    const std::uint64_t x = Next();
    _lower = std::uint32_t(x);
    _hasLower = true;
    return std::uint32_t(x >> 32);
  }
  static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  static std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  std::uint64_t _s[4];
  std::uint32_t _lower = 0;
  bool _hasLower = false;
};

}  // namespace vornix::math
