#pragma once

#include <string_view>

#include "platform/crypto/Bytes.h"

namespace vornix::test {

// Published vectors are written in hex; spaces are ignored.
Bytes HexBytes(std::string_view hex);

}  // namespace vornix::test
