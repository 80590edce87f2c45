/*
 * Encrypts and decrypts whole messages through OpenSSL's EVP interface. Both functions make a
 * fresh context for the call, run init, update and final in that order, and cut an oversized
 * buffer down to the bytes written. Encryption throws when it fails, while decryption answers bad
 * input with an empty optional.
 */
#include "platform/crypto/Aes256Cbc.h"

#include <openssl/evp.h>

#include <climits>
#include <memory>
#include <stdexcept>

namespace vornix {

namespace {

constexpr std::size_t BlockBytes = 16;

struct ContextDeleter {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using Context = std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter>;

Context NewContext() {
  Context context(EVP_CIPHER_CTX_new());
  if (!context) throw std::bad_alloc();
  return context;
}

}  // namespace

Bytes Aes256CbcEncrypt(ByteView plain, const AesKey& key, const AesIv& iv) {
  // EVP takes lengths as int and padding can add a whole block, so room for that block is kept
  // below INT_MAX.
  if (plain.size() > static_cast<std::size_t>(INT_MAX) - BlockBytes)
    throw std::length_error("message too long to encrypt");
  Context context = NewContext();
  // Padding adds 1 to 16 bytes: 20 bytes of plain text become 32, and 16 bytes also become 32.
  Bytes out(plain.size() + BlockBytes);
  int written = 0;
  int finalWritten = 0;
  if (EVP_EncryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data()) != 1 ||
      EVP_EncryptUpdate(context.get(), out.data(), &written, plain.data(), static_cast<int>(plain.size())) !=
          1 ||
      EVP_EncryptFinal_ex(context.get(), out.data() + written, &finalWritten) != 1)
    throw std::runtime_error("AES-256-CBC encryption failed");
  out.resize(static_cast<std::size_t>(written + finalWritten));
  return out;
}

std::optional<Bytes> Aes256CbcDecrypt(ByteView cipher, const AesKey& key, const AesIv& iv) {
  if (cipher.empty() || cipher.size() % BlockBytes != 0 || cipher.size() > static_cast<std::size_t>(INT_MAX))
    return std::nullopt;
  Context context = NewContext();
  // EVP_DecryptUpdate may need a block more than its input, though the plain text ends up shorter
  // than the cipher text.
  Bytes out(cipher.size() + BlockBytes);
  int written = 0;
  int finalWritten = 0;
  if (EVP_DecryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data()) != 1 ||
      EVP_DecryptUpdate(context.get(), out.data(), &written, cipher.data(),
                        static_cast<int>(cipher.size())) != 1 ||
      EVP_DecryptFinal_ex(context.get(), out.data() + written, &finalWritten) != 1)
    return std::nullopt;
  out.resize(static_cast<std::size_t>(written + finalWritten));
  return out;
}

}  // namespace vornix
