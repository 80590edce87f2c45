#include "tools/synth/Noise.h"

namespace vornix::synth {

Noise::Noise(std::uint32_t seed) : _state(seed != 0 ? seed : 0x9E3779B9u) {}

float Noise::Next() {
  // xorshift32: a zero state would stick at zero, hence the substitute seed above.
  _state ^= _state << 13;
  _state ^= _state >> 17;
  _state ^= _state << 5;
  return static_cast<float>(_state >> 8) * (1.0f / 8388608.0f) - 1.0f;
}

}  // namespace vornix::synth
