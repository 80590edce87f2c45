// Floats as text for a standard library without floating-point to_chars and
// from_chars (emscripten's): the shortest digits are found by printing with one
// more digit until the text reads back, then laid out as to_chars lays them out.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/culture/FloatText.h"

namespace vornix {
namespace {

struct Digits {
  std::string significant;  // no leading or trailing zeros, at least one digit
  int exponent = 0;         // of the first digit
};

Digits ShortestDigits(float magnitude) {
  char buffer[64];
  for (int precision = 0; precision < 9; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*e", precision, static_cast<double>(magnitude));
    if (std::strtof(buffer, nullptr) == magnitude) break;
  }
  Digits digits;
  const char* c = buffer;
  for (; *c && *c != 'e'; ++c)
    if (*c != '.') digits.significant += *c;
  if (*c == 'e') digits.exponent = std::atoi(c + 1);
  while (digits.significant.size() > 1 && digits.significant.back() == '0') digits.significant.pop_back();
  return digits;
}

}  // namespace

std::string ShortestFloatText(float value) {
  const std::string sign = std::signbit(value) ? "-" : "";
  const float magnitude = std::fabs(value);
  if (magnitude == 0) return sign + "0";
  const Digits d = ShortestDigits(magnitude);
  const int count = static_cast<int>(d.significant.size());

  std::string fixed;
  if (d.exponent >= count - 1)
    fixed = d.significant + std::string(static_cast<std::size_t>(d.exponent - count + 1), '0');
  else if (d.exponent >= 0)
    fixed = d.significant.substr(0, static_cast<std::size_t>(d.exponent + 1)) + "." +
            d.significant.substr(static_cast<std::size_t>(d.exponent + 1));
  else
    fixed = "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.significant;

  std::string scientific = d.significant.substr(0, 1);
  if (count > 1) scientific += "." + d.significant.substr(1);
  const int exponent = std::abs(d.exponent);
  scientific += d.exponent < 0 ? "e-" : "e+";
  if (exponent < 10) scientific += '0';
  scientific += std::to_string(exponent);

  return sign + (scientific.size() < fixed.size() ? scientific : fixed);
}

std::optional<float> ReadFloatText(const std::string& text) {
  if (text.empty()) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  const float value = std::strtof(text.c_str(), &end);
  if (end != text.c_str() + text.size() || errno == ERANGE) return std::nullopt;
  return value;
}

}  // namespace vornix
