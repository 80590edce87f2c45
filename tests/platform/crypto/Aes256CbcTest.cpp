/*
 * Checks AES-256 in CBC mode with PKCS#7 padding against published vectors, by round trips, and
 * with damaged input. The fixture decodes the hex key, IV, plaintext and ciphertext anew for each
 * test, and the tests use them unchanged. Refusal is reported as std::nullopt, so a decryption
 * that gives an empty message stays distinct from one that fails.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "HexBytes.h"
#include "platform/crypto/Aes256Cbc.h"

namespace vornix {
namespace {

using test::HexBytes;

// NIST SP 800-38A, F.2.5 and F.2.6 (CBC-AES256).
class Aes256CbcNist : public testing::Test {
 protected:
  Aes256CbcNist() {
    const Bytes keyBytes = HexBytes("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    const Bytes ivBytes = HexBytes("000102030405060708090a0b0c0d0e0f");
    std::copy(keyBytes.begin(), keyBytes.end(), key.begin());
    std::copy(ivBytes.begin(), ivBytes.end(), iv.begin());
  }

  AesKey key{};
  AesIv iv{};
  const Bytes plain = HexBytes(
      "6bc1bee22e409f96e93d7e117393172a ae2d8a571e03ac9c9eb76fac45af8e51"
      "30c81c46a35ce411e5fbc1191a0a52ef f69f2445df4f9b17ad2b417be66c3710");
  const Bytes cipher = HexBytes(
      "f58c4c04d6e5f1ba779eabfb5f7bfbd6 9cfc4e967edb808d679f777bc6702c7d"
      "39f23369a9d9bacfa530e26304231461 b2eb05e2c39be9fcda6c19078c6a9d1b");
};

TEST_F(Aes256CbcNist, EncryptionStartsWithTheVectorAndAddsOnePaddingBlock) {
  const Bytes encrypted = Aes256CbcEncrypt(plain, key, iv);
  // 64 bytes fill four blocks exactly, so padding adds a whole fifth one, 80 bytes in all. ASSERT
  // stops the test before a shorter result could be sliced below.
  ASSERT_EQ(encrypted.size(), plain.size() + 16);
  EXPECT_EQ(Bytes(encrypted.begin(), encrypted.begin() + 64), cipher);
  EXPECT_EQ(Aes256CbcDecrypt(encrypted, key, iv), plain);
}

// The vector's own ciphertext carries no padding block: its last plaintext
// byte is 0x10 but the fifteen before it are not, so PKCS#7 refuses it.
TEST_F(Aes256CbcNist, UnpaddedVectorIsRefused) {
  EXPECT_EQ(Aes256CbcDecrypt(cipher, key, iv), std::nullopt);
}

TEST_F(Aes256CbcNist, RoundTripsEveryLengthAroundBlockEdges) {
  for (std::size_t length : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 100u}) {
    Bytes message(length);
    for (std::size_t i = 0; i < length; ++i) message[i] = static_cast<std::uint8_t>(i * 7);
    const Bytes encrypted = Aes256CbcEncrypt(message, key, iv);
    // Padding is 1 to 16 bytes: 15 bytes give 16, 16 give 32 and 100 give 112.
    EXPECT_EQ(encrypted.size(), (length / 16 + 1) * 16) << length;
    EXPECT_EQ(Aes256CbcDecrypt(encrypted, key, iv), message) << length;
  }
}

TEST_F(Aes256CbcNist, DamagedCipherTextIsRefused) {
  const Bytes encrypted = Aes256CbcEncrypt(plain, key, iv);
  // CBC XORs each decrypted block with the ciphertext block before it. Byte 63 lines up with the
  // last padding byte, turning 0x10 into 0x11, more than a block can hold.
  Bytes badPadding = encrypted;
  // Changing the second-to-last block changes the decrypted padding bytes.
  badPadding[encrypted.size() - 17] ^= 0x01;
  // Dropping the last block leaves the 64 bytes of the unpadded vector: whole blocks, but no valid
  // padding.
  const struct {
    const char* what;
    Bytes data;
  } cases[] = {
      {"empty", {}},
      {"short of a block", Bytes(encrypted.begin(), encrypted.begin() + 15)},
      {"a block and a byte", Bytes(encrypted.begin(), encrypted.begin() + 17)},
      {"last block missing", Bytes(encrypted.begin(), encrypted.end() - 16)},
      {"padding altered", badPadding},
  };
  for (const auto& c : cases) EXPECT_EQ(Aes256CbcDecrypt(c.data, key, iv), std::nullopt) << c.what;
}

}  // namespace
}  // namespace vornix
