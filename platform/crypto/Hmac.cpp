/*
 * Computes the keyed digest with OpenSSL's one-call HMAC and passes just the bytes written to
 * LowerHex; a failed call throws.
 */
#include "platform/crypto/Hmac.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <stdexcept>

namespace vornix {

std::string HmacSha256Hex(ByteView key, ByteView message) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), message.data(), message.size(), digest,
            &length))
    throw std::runtime_error("HMAC-SHA256 is not available");
  return LowerHex(ByteView(digest, length));
}

}  // namespace vornix
