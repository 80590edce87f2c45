#pragma once
// Counters and amounts that stop at their type's limit instead of wrapping: a forged
// or very old saved value must not turn a win into a loss.
#include <concepts>
#include <limits>

namespace vornix {

template <std::signed_integral T>
constexpr T SaturatingAdd(T a, T b) {
  T sum{};
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

}  // namespace vornix
