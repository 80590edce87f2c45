#pragma once

#include <cstddef>

#include "platform/crypto/Bytes.h"

namespace vornix {

// PBKDF2 with HMAC-SHA1 (RFC 8018): `length` bytes of output.
Bytes Pbkdf2HmacSha1(ByteView password, ByteView salt, unsigned int iterations, std::size_t length);

}  // namespace vornix
