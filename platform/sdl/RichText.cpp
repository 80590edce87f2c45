/*
 * Works in two passes over the bytes. The first pairs italic tags with a stack, and the second
 * skips the paired ones, counts their nesting depth and decodes the rest into styled code points.
 * Without richText the tag list stays empty and markup comes out as plain characters.
 */
#include "platform/sdl/RichText.h"

#include <string_view>

namespace vornix {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// One code point from s at i; advances i. Overlong forms, surrogates and values past
// U+10FFFF are rejected like any other malformed sequence.
char32_t Decode(std::string_view s, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b = byte(i);
  // The lead byte's high bits give the length; 0 marks a stray continuation byte or an invalid
  // lead.
  int length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
  if (length == 1) return s[i++];
  if (length == 0 || i + length > s.size()) {
    ++i;
    return kReplacement;
  }
  // Keeps the lead byte's payload: the mask is 0x1F for two bytes, 0x0F for three, 0x07 for four.
  char32_t code = b & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    unsigned char c = byte(i + k);
    if ((c >> 6) != 0x2) {
      ++i;
      return kReplacement;
    }
    code = code << 6 | (c & 0x3F);
  }
  // Smallest value allowed per length: C0 80 decodes to 0, below 0x80, and is rejected.
  static const char32_t kMinimum[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kMinimum[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    ++i;
    return kReplacement;
  }
  i += length;
  return code;
}

struct Tag {
  size_t at;
  bool open;
  bool matched = false;
};

}  // namespace

std::vector<StyledChar> ParseRichText(std::string_view utf8, bool richText) {
  std::vector<Tag> tags;
  if (richText) {
    std::vector<size_t> openStack;
    for (size_t i = 0; i < utf8.size(); ++i) {
      if (utf8.compare(i, 3, "<i>") == 0) {
        openStack.push_back(tags.size());
        tags.push_back({i, true});
      } else if (utf8.compare(i, 4, "</i>") == 0 && !openStack.empty()) {
        // A closing tag pairs with the nearest open one. In "<i>a<i>b</i>" the first tag stays
        // unmatched and is shown, and just b is italic.
        tags[openStack.back()].matched = true;
        openStack.pop_back();
        tags.push_back({i, false, true});
      }
    }
  }
  std::vector<StyledChar> out;
  out.reserve(utf8.size());
  int depth = 0;
  size_t next = 0;  // next tag to meet
  for (size_t i = 0; i < utf8.size();) {
    while (next < tags.size() && tags[next].at < i) ++next;
    if (next < tags.size() && tags[next].at == i && tags[next].matched) {
      depth += tags[next].open ? 1 : -1;
      i += tags[next].open ? 3 : 4;
      ++next;
      continue;
    }
    char32_t code = Decode(utf8, i);
    out.push_back({code, depth > 0});
  }
  return out;
}

}  // namespace vornix
