/*
 * Reads and writes numbers and booleans as text under a culture's symbols. Parsing trims white
 * space, takes off a sign and rebuilds the rest in plain C form for the standard parsers;
 * formatting goes the other way, from the C form to the culture's symbols. Malformed or
 * out-of-range text gives an empty optional, never a partial value.
 */
#include "platform/culture/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/culture/FloatText.h"

namespace vornix {

namespace {

// The range from tab to carriage return also covers line feed, vertical tab and form feed.
bool IsWhite(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsWhite(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsWhite(text.back())) text.remove_suffix(1);
  return text;
}

// Removes one leading sign; true when it was a minus.
bool TakeSign(std::string_view& text, const Culture& culture) {
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    return false;
  }
  if (text.starts_with('-')) {
    text.remove_prefix(1);
    return true;
  }
  // Some cultures use a minus other than the ASCII hyphen, such as U+2212, which is several bytes
  // in UTF-8. The empty check matters because every text starts with an empty string.
  const std::string& minus = culture.MinusSign();
  if (!minus.empty() && minus != "-" && text.starts_with(minus)) {
    text.remove_prefix(minus.size());
    return true;
  }
  return false;
}

// Accepts an optional sign and ASCII digits alone, so group separators and a second sign, as in
// "+-5", are refused.
template <typename Integer>
std::optional<Integer> ParseInteger(std::string_view text, const Culture& culture) {
  text = Trim(text);
  const bool negative = TakeSign(text, culture);
  if (text.empty()) return std::nullopt;
  for (char c : text)
    if (!IsDigit(c)) return std::nullopt;
  // The digits go through from_chars with the sign in front, so the most
  // negative value parses and anything beyond the type reports out of range.
  std::string digits = negative ? "-" : "";
  digits.append(text);
  Integer value{};
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::int32_t> ParseInt32(std::string_view text, const Culture& culture) {
  return ParseInteger<std::int32_t>(text, culture);
}

std::optional<std::int64_t> ParseInt64(std::string_view text, const Culture& culture) {
  return ParseInteger<std::int64_t>(text, culture);
}

std::string FormatFloat(float value, const Culture& culture) {
  if (std::isnan(value)) return culture.NaNSymbol();
  // Infinity takes an ASCII "-" whatever the culture's minus is; ParseFloat reads it back because
  // TakeSign accepts both.
  if (std::isinf(value)) return value < 0 ? "-" + culture.InfinitySymbol() : culture.InfinitySymbol();
  std::string text;
  // Only the point and the exponent letter change. With a comma as separator, 1.5e+10 becomes
  // "1,5E+10".
  for (const char c : ShortestFloatText(value)) {
    if (c == '.')
      text += culture.DecimalSeparator();
    else if (c == 'e')
      text += 'E';
    else
      text += c;
  }
  return text;
}

std::optional<float> ParseFloat(std::string_view text, const Culture& culture) {
  text = Trim(text);
  // The NaN symbol is compared before a sign is taken and infinity after it, so infinity may be
  // signed but NaN may not.
  if (text == culture.NaNSymbol()) return std::numeric_limits<float>::quiet_NaN();
  const bool negative = TakeSign(text, culture);
  if (text == culture.InfinitySymbol())
    return negative ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();

  // Rebuild the number in the C form that from_chars reads:
  // digits [separator digits] [E [sign] digits].
  std::string plain = negative ? "-" : "";
  // Digits on both sides of the separator are counted together, so ".5" passes while a lone
  // separator is refused.
  std::size_t mantissaDigits = 0;
  std::size_t i = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i, ++mantissaDigits) plain += text[i];
  const std::string& separator = culture.DecimalSeparator();
  if (!separator.empty() && text.substr(i).starts_with(separator)) {
    plain += '.';
    // The index jumps over the whole separator, which can be longer than one byte.
    for (i += separator.size(); i < text.size() && IsDigit(text[i]); ++i, ++mantissaDigits) plain += text[i];
  }
  if (mantissaDigits == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    plain += 'e';
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) plain += text[i++];
    std::size_t exponentDigits = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i, ++exponentDigits) plain += text[i];
    // An exponent letter must be followed by a digit, so "1E" and "1E+" are refused.
    if (exponentDigits == 0) return std::nullopt;
  }
  // Anything left over is an error. Where the comma is the decimal separator, "1.234,5" stops at
  // the point and is refused, since grouping is not read.
  if (i != text.size()) return std::nullopt;

  return ReadFloatText(plain);
}

std::optional<bool> ParseBoolean(std::string_view text) {
  text = Trim(text);
  const auto equalsIgnoringCase = [text](std::string_view word) {
    if (text.size() != word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
      // Only the input is folded, and only for ASCII letters, so the words compared against must
      // be lowercase.
      const char c = text[i] >= 'A' && text[i] <= 'Z' ? char(text[i] - 'A' + 'a') : text[i];
      if (c != word[i]) return false;
    }
    return true;
  };
  if (equalsIgnoringCase("true")) return true;
  if (equalsIgnoringCase("false")) return false;
  return std::nullopt;
}

}  // namespace vornix
