#pragma once

#include <array>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/crypto/Aes256Cbc.h"
#include "platform/crypto/Bytes.h"

namespace vornix {

class Culture;
class PreferencesStore;

// The secrets behind the saved-state protection. They come from the settings
// and are never logged; changing them makes every earlier entry read as missing.
struct KeyMaterial {
  std::string keySaltPhrase;
  std::string cipherPhrase;
  std::array<std::uint8_t, 8> derivationSalt{};
};

// Reads "preferences": {"keySaltPhrase", "cipherPhrase", "derivationSalt"
// (16 hex digits)} and empty unless all three are there and well formed.
std::optional<KeyMaterial> TryParseKeyMaterial(const nlohmann::json& settings);

// Field by field: each field missing or malformed in the settings is taken
// from the fallback (the shipped settings under a user's override). An empty or
// non-text phrase never becomes a key: it would read every entry as missing.
// `rejected` (when given) gets the name of each field that is there but malformed.
KeyMaterial ParseKeyMaterial(const nlohmann::json& settings, const KeyMaterial& fallback,
                             std::vector<std::string>* rejected = nullptr);

// Every saved value of the game goes through here. An entry's name is a
// salted MD5 of its key; its value is the AES encryption of the value followed
// by the value's MD5, so an edited entry reads as missing and the getter
// returns its default.
//
// Until Configure has been called there is no store: getters return their
// defaults, setters do nothing and Encrypt/Decrypt return nothing.
class SecurityPlayerPrefs {
 public:
  SecurityPlayerPrefs() = delete;

  static constexpr int keySize = 256;
  static constexpr int blockSize = 128;

  // Called at start-up (and by tests, as often as they like). The store and
  // the culture must outlive the calls that follow; a null culture means
  // en_US. Keys are derived once per distinct key material.
  static void Configure(PreferencesStore* store, const KeyMaterial& keys, const Culture* culture);

  // MD5 of the UTF-8 bytes as 32 lowercase hex digits.
  static std::string MakeHash(std::string_view original);

  static Bytes Encrypt(ByteView bytesToBeEncrypted);
  // Empty when the bytes are not a whole, correctly padded cipher text.
  static std::optional<Bytes> Decrypt(ByteView bytesToBeDecrypted);
  // Base64 of the encrypted UTF-8 bytes.
  static std::string Encrypt(std::string_view input);
  // Empty when the input is not Base64 or does not decrypt.
  static std::optional<std::string> Decrypt(std::string_view input);

  static void SetSecurityValue(std::string_view key, std::string_view value);
  // The stored value, or "" when it is missing or not intact.
  static std::string GetSecurityValue(std::string_view key);

  static void SetInt(std::string_view key, std::int32_t value);
  static void SetLong(std::string_view key, std::int64_t value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);

  // The default when the entry is missing, not intact, empty, or does not
  // parse as the type (a 64-bit value read with GetInt included).
  static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
  static std::int64_t GetLong(std::string_view key, std::int64_t defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");

  // The store's entry name for a key.
  static std::string EntryName(std::string_view key);
  // A stored entry value decrypted and checked against its digest, as the getters
  // read it; empty when it does not decode.
  static std::optional<std::string> Decode(std::string_view stored);
  // A keyed hash of a fixed label under the derived key material: the same for the
  // same key material, telling nothing about it. Never logged either.
  static std::string KeyCheck();

  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  static void Save();

 private:
  static const Culture& CurrentCulture();

  static constexpr std::size_t _hashLen = 32;

  inline static PreferencesStore* _store = nullptr;
  inline static const Culture* _culture = nullptr;
  inline static bool _isConfigured = false;
  inline static std::string _saltForKey;
  inline static AesKey _keys{};
  inline static AesIv _iv{};
};

}  // namespace vornix
