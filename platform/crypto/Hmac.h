#pragma once

#include <string>

#include "platform/crypto/Bytes.h"

namespace vornix {

// HMAC-SHA256 of `message` under `key`, as 64 lowercase hexadecimal digits.
std::string HmacSha256Hex(ByteView key, ByteView message);

}  // namespace vornix
