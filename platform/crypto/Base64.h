#pragma once

#include <optional>
#include <string>

#include "platform/crypto/Bytes.h"

namespace vornix {

// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks).
std::string Base64Encode(ByteView data);

// Empty when the text is not canonical padded Base64: a length that is not a
// multiple of four, a character outside the alphabet (white space included),
// or "=" anywhere but in the last two places.
std::optional<Bytes> Base64Decode(std::string_view text);

}  // namespace vornix
