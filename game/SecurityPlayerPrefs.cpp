/*
 * Keeps preferences as encrypted entries under hashed names. A typed Set turns its value into
 * text, SetSecurityValue appends a digest, encrypts the result and hands it to the store; a typed
 * Get runs the same path backwards and falls back to a default when any step fails. The name salt,
 * cipher key and initialisation vector are derived from the key material in the constructor, so
 * entries can be read back only with the material they were written with.
 */
#include "game/SecurityPlayerPrefs.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/crypto/Base64.h"
#include "platform/crypto/Hmac.h"
#include "platform/crypto/Md5.h"
#include "platform/crypto/Pbkdf2.h"
#include "platform/culture/Culture.h"
#include "platform/culture/NumberText.h"
#include "platform/store/PreferencesStore.h"
#include "platform/text/Utf8.h"

namespace vornix {

namespace {

constexpr unsigned int DerivationRounds = 1000;
constexpr std::size_t KeySaltBytes = 16;

// saltForKey is Base64 text that EntryName appends to key names; the other two go to the cipher.
struct DerivedKeys {
  std::string saltForKey;
  AesKey keys{};
  AesIv iv{};
};

DerivedKeys Derive(const KeyMaterial& material) {
  DerivedKeys derived;
  derived.saltForKey = Base64Encode(Pbkdf2HmacSha1(AsBytes(material.keySaltPhrase), material.derivationSalt,
                                                   DerivationRounds, KeySaltBytes));
  // One output stream: the key first, the initialisation vector after it.
  const Bytes stream = Pbkdf2HmacSha1(AsBytes(material.cipherPhrase), material.derivationSalt,
                                      DerivationRounds, derived.keys.size() + derived.iv.size());
  // The stream is 48 bytes long: bytes 0 to 31 become the AES-256 key and bytes 32 to 47 the
  // vector. Swapping the two copies' offsets would make existing entries unreadable.
  std::copy_n(stream.begin(), derived.keys.size(), derived.keys.begin());
  std::copy_n(stream.begin() + static_cast<std::ptrdiff_t>(derived.keys.size()), derived.iv.size(),
              derived.iv.begin());
  return derived;
}

// Tests configure many times over; derivation runs once per key material.
const DerivedKeys& DeriveCached(const KeyMaterial& material) {
  // Map nodes stay in place when others are added, so a returned reference remains valid after
  // later calls.
  static std::map<std::string, DerivedKeys> cache;
  // The zero bytes keep the phrases apart: "ab" with "c" and "a" with "bc" would otherwise share
  // one id. PhraseField refuses phrases that contain a zero byte, so parsed material cannot blur
  // the border.
  std::string id = material.keySaltPhrase;
  id += '\0';
  id += material.cipherPhrase;
  id += '\0';
  id.append(material.derivationSalt.begin(), material.derivationSalt.end());
  auto found = cache.find(id);
  if (found == cache.end()) found = cache.emplace(std::move(id), Derive(material)).first;
  return found->second;
}

// A pass phrase is a short text: at most 1 KB of UTF-8 without U+0000.
constexpr std::size_t kMaxPhraseBytes = 1024;

// Gives none alike for a missing field, a value of another type and an unusable phrase. The limit
// counts bytes, not characters.
std::optional<std::string> PhraseField(const nlohmann::json& section, const char* name) {
  const auto found = section.find(name);
  if (found == section.end() || !found->is_string()) return std::nullopt;
  const std::string& phrase = found->get_ref<const std::string&>();
  if (phrase.empty() || phrase.size() > kMaxPhraseBytes || !IsValidUtf8(phrase) ||
      phrase.find('\0') != std::string::npos)
    return std::nullopt;
  return phrase;
}

// Takes exactly 16 hex digits, two for each of the 8 bytes; the length is checked first so that
// the loop cannot read past the text.
std::optional<std::array<std::uint8_t, 8>> SaltField(const nlohmann::json& section) {
  const auto found = section.find("derivationSalt");
  if (found == section.end() || !found->is_string()) return std::nullopt;
  const std::string& hex = found->get_ref<const std::string&>();
  std::array<std::uint8_t, 8> salt{};
  if (hex.size() != salt.size() * 2) return std::nullopt;
  for (std::size_t i = 0; i < salt.size(); ++i) {
    const char* first = hex.data() + 2 * i;
    const auto [end, error] = std::from_chars(first, first + 2, salt[i], 16);
    // from_chars reports success for "1g" after reading only the "1", so the end pointer has to be
    // checked as well.
    if (error != std::errc{} || end != first + 2) return std::nullopt;
  }
  return salt;
}

// Returns a reference into `settings` or to a shared empty object, so the field readers can search
// without checking the shape first. The result must not outlive `settings`.
const nlohmann::json& PreferencesSection(const nlohmann::json& settings) {
  static const nlohmann::json none = nlohmann::json::object();
  if (!settings.is_object()) return none;
  const auto found = settings.find("preferences");
  return found != settings.end() && found->is_object() ? *found : none;
}

}  // namespace

// All or nothing: one unusable field rejects the whole material, where ParseKeyMaterial replaces
// fields one by one.
std::optional<KeyMaterial> TryParseKeyMaterial(const nlohmann::json& settings) {
  const nlohmann::json& section = PreferencesSection(settings);
  auto keySaltPhrase = PhraseField(section, "keySaltPhrase");
  auto cipherPhrase = PhraseField(section, "cipherPhrase");
  const auto salt = SaltField(section);
  if (!keySaltPhrase || !cipherPhrase || !salt) return std::nullopt;
  return KeyMaterial{std::move(*keySaltPhrase), std::move(*cipherPhrase), *salt};
}

KeyMaterial ParseKeyMaterial(const nlohmann::json& settings, const KeyMaterial& fallback,
                             std::vector<std::string>* rejected) {
  const nlohmann::json& section = PreferencesSection(settings);
  auto keySaltPhrase = PhraseField(section, "keySaltPhrase");
  auto cipherPhrase = PhraseField(section, "cipherPhrase");
  const auto salt = SaltField(section);
  if (rejected) {
    const std::pair<const char*, bool> fields[] = {
        {"keySaltPhrase", keySaltPhrase.has_value()},
        {"cipherPhrase", cipherPhrase.has_value()},
        {"derivationSalt", salt.has_value()},
    };
    // A field that is absent falls back silently; only one that is present but unusable is
    // reported by name.
    for (const auto& [name, isUsable] : fields)
      if (!isUsable && section.contains(name)) rejected->push_back(name);
  }
  // Each field falls back by itself, so the result can mix configured and fallback values.
  return KeyMaterial{
      std::move(keySaltPhrase).value_or(fallback.keySaltPhrase),
      std::move(cipherPhrase).value_or(fallback.cipherPhrase),
      salt.value_or(fallback.derivationSalt),
  };
}

// `store` may be null: reads then give defaults and writes do nothing, while Encrypt, Decrypt and
// KeyCheck still work, as the keys are derived either way.
SecurityPlayerPrefs::SecurityPlayerPrefs(PreferencesStore* store, const KeyMaterial& keys,
                                         const Culture* culture)
    : _store(store), _culture(culture), _isConfigured(true) {
  const DerivedKeys& derived = DeriveCached(keys);
  _saltForKey = derived.saltForKey;
  _keys = derived.keys;
  _iv = derived.iv;
}

bool SecurityPlayerPrefs::Get(const SavedKey<bool>& key) const {
  return ParseBoolean(GetSecurityValue(key.name)).value_or(key.defaultValue);
}

std::int32_t SecurityPlayerPrefs::Get(const SavedKey<std::int32_t>& key) const {
  return GetInt(key.name, key.defaultValue);
}

std::int64_t SecurityPlayerPrefs::Get(const SavedKey<std::int64_t>& key) const {
  return GetLong(key.name, key.defaultValue);
}

// Reads the same entry as the 64-bit Get, but through the 32-bit parser. The default is narrowed,
// so it must fit 32 bits, as the table's 1000 and 0 do.
std::int32_t SecurityPlayerPrefs::Get32(const SavedKey<std::int64_t>& key) const {
  const std::int64_t fallback = key.defaultValue;
  return GetInt(key.name, static_cast<std::int32_t>(fallback));
}

std::string SecurityPlayerPrefs::Get(const SavedKey<SavedText>& key) const {
  return GetString(key.name, key.defaultValue);
}

std::optional<TimePoint> SecurityPlayerPrefs::Get(const SavedKey<SavedDateTime>& key) const {
  const std::string text = GetSecurityValue(key.name);
  if (text.empty()) return std::nullopt;
  return CurrentCulture().ParseGeneralDateTime(text);
}

// A missing `hourly` read at 12:00 gives 12:10; a key without an offset, such as `banner`, gives
// `now` itself.
TimePoint SecurityPlayerPrefs::Get(const SavedKey<SavedDateTime>& key, TimePoint now) const {
  return Get(key).value_or(now + key.defaultFromNow.value_or(std::chrono::seconds(0)));
}

void SecurityPlayerPrefs::Set(const SavedKey<bool>& key, bool value) {
  SetString(key.name, value ? "True" : "False");
}

void SecurityPlayerPrefs::Set(const SavedKey<std::int32_t>& key, std::int32_t value) {
  SetInt(key.name, value);
}

void SecurityPlayerPrefs::Set(const SavedKey<std::int64_t>& key, std::int64_t value) {
  SetLong(key.name, value);
}

void SecurityPlayerPrefs::Set(const SavedKey<SavedText>& key, std::string_view value) {
  SetString(key.name, value);
}

void SecurityPlayerPrefs::Set(const SavedKey<SavedDateTime>& key, TimePoint utc) {
  SetString(key.name, DateTimeText(utc));
}

std::string SecurityPlayerPrefs::DateTimeText(TimePoint utc) const {
  return CurrentCulture().FormatGeneralDateTime(utc);
}

const Culture& SecurityPlayerPrefs::CurrentCulture() const {
  if (_culture) return *_culture;
  static const Culture fallback("en_US");
  return fallback;
}

std::string SecurityPlayerPrefs::MakeHash(std::string_view original) {
  return Md5Hex(AsBytes(original));
}

Bytes SecurityPlayerPrefs::Encrypt(ByteView bytesToBeEncrypted) const {
  if (!_isConfigured) return {};
  return Aes256CbcEncrypt(bytesToBeEncrypted, _keys, _iv);
}

std::optional<Bytes> SecurityPlayerPrefs::Decrypt(ByteView bytesToBeDecrypted) const {
  if (!_isConfigured) return std::nullopt;
  return Aes256CbcDecrypt(bytesToBeDecrypted, _keys, _iv);
}

std::string SecurityPlayerPrefs::Encrypt(std::string_view input) const {
  if (!_isConfigured) return {};
  return Base64Encode(Encrypt(AsBytes(input)));
}

std::optional<std::string> SecurityPlayerPrefs::Decrypt(std::string_view input) const {
  const std::optional<Bytes> cipher = Base64Decode(input);
  if (!cipher) return std::nullopt;
  const std::optional<Bytes> plain = Decrypt(ByteView(*cipher));
  if (!plain) return std::nullopt;
  return std::string(plain->begin(), plain->end());
}

// The name depends on the salt text, so a change of the key salt phrase or the derivation salt
// makes earlier entries impossible to find, even if the cipher phrase is unchanged.
std::string SecurityPlayerPrefs::EntryName(std::string_view key) const {
  std::string salted(key);
  salted += _saltForKey;
  return MakeHash(salted);
}

// The digest goes behind the value before encryption: "1000" becomes 36 characters, 4 of value and
// 32 of MD5 hex. Decode relies on this order.
void SecurityPlayerPrefs::SetSecurityValue(std::string_view key, std::string_view value) {
  if (!_store || !_isConfigured) return;
  std::string guarded(value);
  guarded += MakeHash(value);
  _store->SetString(EntryName(key), Encrypt(std::string_view(guarded)));
}

std::optional<std::string> SecurityPlayerPrefs::Decode(std::string_view stored) const {
  const std::optional<std::string> plain = Decrypt(stored);
  // A shorter text would make the unsigned subtraction below wrap. A text of exactly _hashLen
  // characters is allowed: it is an empty value with its digest.
  if (!plain || plain->size() < _hashLen) return std::nullopt;
  const std::string_view value = std::string_view(*plain).substr(0, plain->size() - _hashLen);
  const std::string_view digest = std::string_view(*plain).substr(plain->size() - _hashLen);
  // Decryption can succeed and still yield altered text; a digest that does not match makes the
  // entry count as damaged.
  if (MakeHash(value) != digest) return std::nullopt;
  return std::string(value);
}

// An empty result stands for a missing entry, a damaged one and a stored empty text alike, so
// callers cannot tell these apart.
std::string SecurityPlayerPrefs::GetSecurityValue(std::string_view key) const {
  if (!_store || !_isConfigured) return {};
  const std::string stored = _store->GetString(EntryName(key));
  if (stored.empty()) return {};
  return Decode(stored).value_or(std::string());
}

// Gives equal text for equal derived keys, so two configurations can be compared without showing
// the keys themselves.
std::string SecurityPlayerPrefs::KeyCheck() const {
  if (!_isConfigured) return {};
  // The salt, the key and the vector together: a change of any of the three settings
  // changes the check.
  Bytes key(AsBytes(_saltForKey).begin(), AsBytes(_saltForKey).end());
  key.insert(key.end(), _keys.begin(), _keys.end());
  key.insert(key.end(), _iv.begin(), _iv.end());
  return HmacSha256Hex(key, AsBytes("vornix saved game key check 1"));
}

void SecurityPlayerPrefs::SetInt(std::string_view key, std::int32_t value) {
  SetSecurityValue(key, std::to_string(value));
}

void SecurityPlayerPrefs::SetLong(std::string_view key, std::int64_t value) {
  SetSecurityValue(key, std::to_string(value));
}

// Written with the current culture and parsed with it in GetFloat, so both sides must use the same
// one. The integer setters use plain digits instead.
void SecurityPlayerPrefs::SetFloat(std::string_view key, float value) {
  SetSecurityValue(key, FormatFloat(value, CurrentCulture()));
}

void SecurityPlayerPrefs::SetString(std::string_view key, std::string_view value) {
  SetSecurityValue(key, value);
}

std::int32_t SecurityPlayerPrefs::GetInt(std::string_view key, std::int32_t defaultValue) const {
  return ParseInt32(GetSecurityValue(key), CurrentCulture()).value_or(defaultValue);
}

std::int64_t SecurityPlayerPrefs::GetLong(std::string_view key, std::int64_t defaultValue) const {
  return ParseInt64(GetSecurityValue(key), CurrentCulture()).value_or(defaultValue);
}

float SecurityPlayerPrefs::GetFloat(std::string_view key, float defaultValue) const {
  return ParseFloat(GetSecurityValue(key), CurrentCulture()).value_or(defaultValue);
}

// A text stored as empty also reads back as the default.
std::string SecurityPlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) const {
  std::string value = GetSecurityValue(key);
  return value.empty() ? std::string(defaultValue) : value;
}

void SecurityPlayerPrefs::DeleteKey(std::string_view key) {
  if (_store && _isConfigured) _store->DeleteKey(EntryName(key));
}

// Needs no entry names, so unlike DeleteKey it works without configured keys. It clears the whole
// store, including entries written under other key material.
void SecurityPlayerPrefs::DeleteAll() {
  if (_store) _store->DeleteAll();
}

// No setter calls this; the caller decides when the store saves, as RealityCheck does before it
// asks to quit.
void SecurityPlayerPrefs::Save() {
  if (_store) _store->Save();
}

}  // namespace vornix
