#pragma once

#include <array>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/SavedKeys.h"
#include "platform/clock/Clock.h"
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
// The session owns one and hands it to the game. The game names its keys through
// the typed Get and Set over the table in SavedKeys.h; the text-keyed operations
// below them are the store's own. One made without a store has none: getters return
// their defaults, setters do nothing and Encrypt/Decrypt return nothing.
class SecurityPlayerPrefs {
 public:
  static constexpr int keySize = 256;
  static constexpr int blockSize = 128;

  SecurityPlayerPrefs() = default;
  // The store and the culture must outlive this; a null culture means en_US. Keys are
  // derived once per distinct key material in a process.
  SecurityPlayerPrefs(PreferencesStore* store, const KeyMaterial& keys, const Culture* culture);

  // Typed access by the table's keys.
  bool Get(const SavedKey<bool>& key) const;
  std::int32_t Get(const SavedKey<std::int32_t>& key) const;
  std::int64_t Get(const SavedKey<std::int64_t>& key) const;
  std::string Get(const SavedKey<SavedText>& key) const;
  // None when missing, damaged or no longer parsing in the culture.
  std::optional<TimePoint> Get(const SavedKey<SavedDateTime>& key) const;
  // The same, or the key's default counted from `now` (`now` when it has none).
  TimePoint Get(const SavedKey<SavedDateTime>& key, TimePoint now) const;
  // A 64-bit key read as a 32-bit integer: its default when the value does not fit.
  std::int32_t Get32(const SavedKey<std::int64_t>& key) const;
  void Set(const SavedKey<bool>& key, bool value);
  void Set(const SavedKey<std::int32_t>& key, std::int32_t value);
  void Set(const SavedKey<std::int64_t>& key, std::int64_t value);
  void Set(const SavedKey<SavedText>& key, std::string_view value);
  void Set(const SavedKey<SavedDateTime>& key, TimePoint utc);
  // A UTC time as a date-time key's text.
  std::string DateTimeText(TimePoint utc) const;

  // MD5 of the UTF-8 bytes as 32 lowercase hex digits.
  static std::string MakeHash(std::string_view original);

  Bytes Encrypt(ByteView bytesToBeEncrypted) const;
  // Empty when the bytes are not a whole, correctly padded cipher text.
  std::optional<Bytes> Decrypt(ByteView bytesToBeDecrypted) const;
  // Base64 of the encrypted UTF-8 bytes.
  std::string Encrypt(std::string_view input) const;
  // Empty when the input is not Base64 or does not decrypt.
  std::optional<std::string> Decrypt(std::string_view input) const;

  void SetSecurityValue(std::string_view key, std::string_view value);
  // The stored value, or "" when it is missing or not intact.
  std::string GetSecurityValue(std::string_view key) const;

  void SetInt(std::string_view key, std::int32_t value);
  void SetLong(std::string_view key, std::int64_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  // The default when the entry is missing, not intact, empty, or does not
  // parse as the type (a 64-bit value read with GetInt included).
  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
  std::int64_t GetLong(std::string_view key, std::int64_t defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

  // The store's entry name for a key.
  std::string EntryName(std::string_view key) const;
  // A stored entry value decrypted and checked against its digest, as the getters
  // read it; empty when it does not decode.
  std::optional<std::string> Decode(std::string_view stored) const;
  // A keyed hash of a fixed label under the derived key material: the same for the
  // same key material, telling nothing about it. Never logged either.
  std::string KeyCheck() const;

  void DeleteKey(std::string_view key);
  void DeleteAll();
  void Save();

 private:
  const Culture& CurrentCulture() const;

  static constexpr std::size_t _hashLen = 32;

  PreferencesStore* _store = nullptr;
  const Culture* _culture = nullptr;
  bool _isConfigured = false;
  std::string _saltForKey;
  AesKey _keys{};
  AesIv _iv{};
};

}  // namespace vornix
