#pragma once

#include <string>

#include "platform/crypto/Bytes.h"

namespace vornix {

// MD5 digest as 32 lowercase hexadecimal digits, most significant nibble first.
std::string Md5Hex(ByteView data);

}  // namespace vornix
