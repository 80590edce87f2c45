#pragma once
// The text a label shows: UTF-8 decoded into code points, with the italic runs of
// the inline markup <i>…</i>. Tags without their partner are shown as written.
#include <string_view>
#include <vector>

namespace vornix {

struct StyledChar {
  char32_t code;
  bool italic;
  bool operator==(const StyledChar&) const = default;
};

// Malformed UTF-8 reads as U+FFFD, one per bad byte.
std::vector<StyledChar> ParseRichText(std::string_view utf8, bool richText);

}  // namespace vornix
