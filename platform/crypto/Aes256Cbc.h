#pragma once

#include <array>
#include <optional>

#include "platform/crypto/Bytes.h"

namespace vornix {

using AesKey = std::array<std::uint8_t, 32>;
using AesIv = std::array<std::uint8_t, 16>;

// AES-256 in CBC mode with PKCS#7 padding, the whole message in one pass.
Bytes Aes256CbcEncrypt(ByteView plain, const AesKey& key, const AesIv& iv);

// Empty when the input is not a whole number of blocks or its padding is
// wrong, so a damaged message never comes back as garbage plaintext.
std::optional<Bytes> Aes256CbcDecrypt(ByteView cipher, const AesKey& key, const AesIv& iv);

}  // namespace vornix
