/*
 * Plays back the script through the index _next and turns to the seeded generator once it is used
 * up; a later Push makes the script take over again.
 */
#include "platform/random/ScriptedRandom.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace vornix {

ScriptedRandom::ScriptedRandom(std::vector<int> values, std::uint64_t fallbackSeed)
    : _values(std::move(values)), _fallback(fallbackSeed) {}

int ScriptedRandom::Range(int a, int b) {
  if (_next >= _values.size()) return _fallback.Range(a, b);
  const int value = _values[_next++];
  // An empty range accepts only a: Range(5, 5) needs a scripted 5, while Range(0, 3) takes 0 to 2.
  const bool inRange = b <= a ? value == a : (value >= a && value < b);
  if (!inRange)
    throw std::out_of_range("scripted draw " + std::to_string(value) + " outside [" + std::to_string(a) +
                            ", " + std::to_string(b) + ")");
  return value;
}

void ScriptedRandom::Push(std::vector<int> values) {
  _values.insert(_values.end(), values.begin(), values.end());
}

std::size_t ScriptedRandom::Remaining() const {
  return _values.size() - _next;
}

}  // namespace vornix
