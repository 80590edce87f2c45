#pragma once
#include <string>

#include "platform/crypto/Bytes.h"

namespace vornix {

// SHA-256 of `data` as 64 lower-case hex digits.
std::string Sha256Hex(ByteView data);

}  // namespace vornix
