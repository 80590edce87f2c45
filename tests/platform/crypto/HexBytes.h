#pragma once

#include "platform/crypto/Bytes.h"

#include <string_view>

namespace vornix::test {

// Published vectors are written in hex; spaces are ignored.
Bytes HexBytes(std::string_view hex);

} // namespace vornix::test
