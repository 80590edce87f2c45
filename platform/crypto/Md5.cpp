/*
 * Hashes the data in one EVP_Digest call and writes the digest through LowerHex, throwing if
 * OpenSSL refuses MD5.
 */
#include "platform/crypto/Md5.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace vornix {

std::string Md5Hex(ByteView data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(data.data(), data.size(), digest, &length, EVP_md5(), nullptr) != 1)
    throw std::runtime_error("MD5 is not available");
  return LowerHex(ByteView(digest, length));
}

}  // namespace vornix
