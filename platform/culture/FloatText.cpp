/*
 * Wraps std::to_chars and std::from_chars, which ignore the process locale, so the texts are the
 * same on every machine.
 */
#include "platform/culture/FloatText.h"

#include <charconv>

namespace vornix {

std::string ShortestFloatText(float value) {
  char buffer[64];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc{} ? std::string(buffer, end) : std::string();
}

std::optional<float> ReadFloatText(const std::string& text) {
  float value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Stopping early counts as failure: "1.5x" parses up to the "x" and is refused.
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace vornix
