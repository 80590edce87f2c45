/*
 * Decodes UTF-8 strictly, one code point at a time, and builds the validity check and the escaping
 * of text for messages on that decoder. The caller owns the position, which moves only on success.
 * So a failed decode leaves it to the caller to stop, as the validity check does, or to step over
 * a byte, as the escaping does.
 */
#include "platform/text/Utf8.h"

#include <string>

namespace vornix {

std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& pos) {
  if (pos >= text.size()) return std::nullopt;
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x80) return text[pos++];
  // Leads 0xc0 and 0xc1 could only start overlong two-byte forms, so the later overlong check
  // needs no case for length 2.
  const std::size_t length = lead >= 0xc2 && lead <= 0xdf   ? 2
                             : lead >= 0xe0 && lead <= 0xef ? 3
                             : lead >= 0xf0 && lead <= 0xf4 ? 4
                                                            : 0;
  if (length == 0 || text.size() - pos < length) return std::nullopt;
  // Keeps the payload bits of the lead: E2 82 AC gives 0x2, then 0x82, then 0x20ac.
  char32_t c = lead & (0x7f >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[pos + i]);
    if ((next & 0xc0) != 0x80) return std::nullopt;
    c = (c << 6) | (next & 0x3f);
  }
  // Overlong forms, surrogates and code points beyond U+10FFFF.
  if ((length == 3 && c < 0x800) || (length == 4 && (c < 0x10000 || c > 0x10ffff)) ||
      (c >= 0xd800 && c <= 0xdfff))
    return std::nullopt;
  pos += length;
  return c;
}

bool IsValidUtf8(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size())
    if (!NextCodePoint(text, pos)) return false;
  return true;
}

bool IsControlOrDirection(char32_t c) {
  return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x061c || c == 0x200e || c == 0x200f ||
         (c >= 0x2028 && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069);
}

std::string Printable(std::string_view text, std::size_t maxBytes) {
  static constexpr const char* kHex = "0123456789abcdef";
  std::string out;
  std::size_t pos = 0;
  while (pos < text.size() && out.size() < maxBytes) {
    std::size_t next = pos;
    const auto c = NextCodePoint(text, next);
    if (c && !IsControlOrDirection(*c)) {
      out.append(text.substr(pos, next - pos));
      pos = next;
      continue;
    }
    // Every byte of a refused character or of a malformed sequence.
    if (!c) next = pos + 1;
    for (; pos < next; ++pos) {
      const auto byte = static_cast<unsigned char>(text[pos]);
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xf];
    }
  }
  if (pos < text.size()) out += "...";
  return out;
}

}  // namespace vornix
