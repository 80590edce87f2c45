/*
 * Hashes the data in one EVP_Digest call and writes the digest through LowerHex, throwing if
 * OpenSSL cannot supply SHA-256.
 */
#include "platform/crypto/Sha256.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace vornix {

std::string Sha256Hex(ByteView data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(data.data(), data.size(), digest, &length, EVP_sha256(), nullptr) != 1)
    throw std::runtime_error("SHA-256 is not available");
  return LowerHex(ByteView(digest, length));
}

}  // namespace vornix
