/*
 * Derives key bytes from a password with OpenSSL's EVP_KDF interface. The algorithm is fetched, a
 * context is made from it, and the inputs go in as a parameter list to a single derive call. Every
 * failure throws, so a returned buffer is fully derived.
 */
#include "platform/crypto/Pbkdf2.h"

#include <openssl/core_names.h>
#include <openssl/kdf.h>
#include <openssl/params.h>

#include <memory>
#include <stdexcept>

namespace vornix {

namespace {

// One deleter serves both handle types by overload, so each unique_ptr calls the matching OpenSSL
// free function.
struct KdfDeleter {
  void operator()(EVP_KDF* kdf) const { EVP_KDF_free(kdf); }
  void operator()(EVP_KDF_CTX* context) const { EVP_KDF_CTX_free(context); }
};

}  // namespace

Bytes Pbkdf2HmacSha1(ByteView password, ByteView salt, unsigned int iterations, std::size_t length) {
  std::unique_ptr<EVP_KDF, KdfDeleter> kdf(EVP_KDF_fetch(nullptr, OSSL_KDF_NAME_PBKDF2, nullptr));
  if (!kdf) throw std::runtime_error("PBKDF2 is not available");
  std::unique_ptr<EVP_KDF_CTX, KdfDeleter> context(EVP_KDF_CTX_new(kdf.get()));
  if (!context) throw std::bad_alloc();

  char digest[] = "SHA1";
  // The short salts and outputs of the published test vectors are allowed:
  // "pkcs5" turns off the SP 800-132 minimums.
  int pkcs5 = 1;
  uint64_t rounds = iterations;
  // OpenSSL reads but never writes through these pointers.
  auto* pass = const_cast<std::uint8_t*>(password.data());
  auto* saltBytes = const_cast<std::uint8_t*>(salt.data());
  // The list holds pointers to these locals and to the caller's bytes, not copies, so all of them
  // must live until the derive call returns.
  const OSSL_PARAM params[] = {
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_PASSWORD, pass, password.size()),
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, saltBytes, salt.size()),
      OSSL_PARAM_construct_uint64(OSSL_KDF_PARAM_ITER, &rounds),
      OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0),
      OSSL_PARAM_construct_int(OSSL_KDF_PARAM_PKCS5, &pkcs5),
      OSSL_PARAM_construct_end(),
  };
  // The buffer's size tells OpenSSL how many bytes to derive.
  Bytes out(length);
  if (EVP_KDF_derive(context.get(), out.data(), out.size(), params) != 1)
    throw std::runtime_error("PBKDF2 derivation failed");
  return out;
}

}  // namespace vornix
