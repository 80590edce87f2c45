#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace vornix {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

// The bytes of a text as they are, e.g. the UTF-8 of a std::string.
inline ByteView AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace vornix
