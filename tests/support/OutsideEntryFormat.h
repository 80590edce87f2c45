#pragma once
// The saved-entry format worked out from the key material with the crypto primitives
// alone, the way an outside tool would read the saved state.
#include <algorithm>
#include <string>

#include "game/SecurityPlayerPrefs.h"
#include "platform/crypto/Aes256Cbc.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/Md5.h"
#include "platform/crypto/Pbkdf2.h"

namespace vornix {

struct OutsideFormat {
  explicit OutsideFormat(const KeyMaterial& material) {
    saltForKey =
        Base64Encode(Pbkdf2HmacSha1(AsBytes(material.keySaltPhrase), material.derivationSalt, 1000, 16));
    const Bytes stream = Pbkdf2HmacSha1(AsBytes(material.cipherPhrase), material.derivationSalt, 1000, 48);
    std::copy_n(stream.begin(), 32, key.begin());
    std::copy_n(stream.begin() + 32, 16, iv.begin());
  }

  std::string Name(const std::string& key) const { return Md5Hex(AsBytes(key + saltForKey)); }

  std::string Value(const std::string& plain) const {
    return Base64Encode(Aes256CbcEncrypt(AsBytes(plain + Md5Hex(AsBytes(plain))), key, iv));
  }

  // Encrypts the text exactly as given, with no digest added.
  std::string Raw(const std::string& plain) const {
    return Base64Encode(Aes256CbcEncrypt(AsBytes(plain), key, iv));
  }

  std::string saltForKey;
  AesKey key{};
  AesIv iv{};
};

}  // namespace vornix
