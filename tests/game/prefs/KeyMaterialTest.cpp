/*
 * Checks how key material is read from the settings JSON in two ways. TryParseKeyMaterial gives a
 * result only when all three fields are good, while ParseKeyMaterial replaces each bad field from
 * a fallback and lists the names of malformed ones. The parameterized test damages one place in a
 * complete document and runs both on it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/SecurityPlayerPrefs.h"

namespace vornix {
namespace {

using nlohmann::json;

// Differs from Complete() in each field, so a test can tell a kept value from a replaced one.
const KeyMaterial Fallback{
    "fallbackkeysaltphrase000000000000", "fallbackcipherphrase0000000000000", {1, 2, 3, 4, 5, 6, 7, 8}};

// The salt mixes upper and lower case hex, and "other" stands for settings that have nothing to do
// with the keys.
json Complete() {
  return json::parse(R"({"preferences": {"keySaltPhrase": "saltphrase", "cipherPhrase": "cipherphrase",
                                           "derivationSalt": "00ff10A0b1c2d3e4"}, "other": 1})");
}

TEST(KeyMaterial, ShippedSettingsHoldCompleteKeyMaterial) {
  std::ifstream file(VORNIX_SOURCE_DIR "/assets/settings.json");
  ASSERT_TRUE(file) << "assets/settings.json";
  const auto keys = TryParseKeyMaterial(json::parse(file));
  ASSERT_TRUE(keys.has_value());
  // The shipped phrases must be 33 characters long, lower-case letters and digits only, and differ
  // from each other.
  for (const std::string& phrase : {keys->keySaltPhrase, keys->cipherPhrase}) {
    EXPECT_EQ(phrase.size(), 33u);
    EXPECT_TRUE(std::all_of(phrase.begin(), phrase.end(),
                            [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }));
  }
  EXPECT_NE(keys->keySaltPhrase, keys->cipherPhrase);
}

TEST(KeyMaterial, ReadsAllThreeFields) {
  const auto keys = TryParseKeyMaterial(Complete());
  ASSERT_TRUE(keys.has_value());
  EXPECT_EQ(keys->keySaltPhrase, "saltphrase");
  EXPECT_EQ(keys->cipherPhrase, "cipherphrase");
  // Sixteen hex digits give eight bytes, two digits each; "A0" reads as 0xa0 just as "a0" would.
  EXPECT_EQ(keys->derivationSalt,
            (std::array<std::uint8_t, 8>{0x00, 0xff, 0x10, 0xa0, 0xb1, 0xc2, 0xd3, 0xe4}));
}

// One damage: where the pointer leads, what is put there, and which of the three fields should
// survive it.
struct FieldCase {
  const char* what;
  const char* pointer;
  json value;
  bool keepsSaltPhrase;
  bool keepsCipherPhrase;
  bool keepsSalt;
};

void PrintTo(const FieldCase& c, std::ostream* os) {
  *os << c.what;
}

class KeyMaterialField : public testing::TestWithParam<FieldCase> {};

// Each missing or malformed field falls back on its own; the others are kept,
// and the all-or-nothing reading refuses the settings.
TEST_P(KeyMaterialField, FallsBackFieldByField) {
  json settings = Complete();
  // A discarded value marks removal. Only the pointer's last part is looked up, at the top level,
  // so this can remove a section but not a field inside one.
  if (GetParam().value.is_discarded())
    settings.erase(settings.find(json::json_pointer(GetParam().pointer).back()));
  else
    settings[json::json_pointer(GetParam().pointer)] = GetParam().value;

  std::vector<std::string> rejected;
  const KeyMaterial keys = ParseKeyMaterial(settings, Fallback, &rejected);
  // A malformed field is named; a missing section or one of another type is not a field.
  const std::string pointer = GetParam().pointer;
  const bool isField = pointer.rfind("/preferences/", 0) == 0;
  // "/preferences/" has 13 characters, so "/preferences/cipherPhrase" leaves "cipherPhrase".
  EXPECT_EQ(rejected, isField ? std::vector<std::string>{pointer.substr(13)} : std::vector<std::string>{});
  const KeyMaterial parsed = *TryParseKeyMaterial(Complete());
  EXPECT_EQ(keys.keySaltPhrase, GetParam().keepsSaltPhrase ? parsed.keySaltPhrase : Fallback.keySaltPhrase);
  EXPECT_EQ(keys.cipherPhrase, GetParam().keepsCipherPhrase ? parsed.cipherPhrase : Fallback.cipherPhrase);
  EXPECT_EQ(keys.derivationSalt, GetParam().keepsSalt ? parsed.derivationSalt : Fallback.derivationSalt);
  EXPECT_EQ(TryParseKeyMaterial(settings).has_value(), false);
}

// The signed and the prefixed salt both have the full 16 characters, so a length check alone would
// let them through; every character has to be a hex digit.
INSTANTIATE_TEST_SUITE_P(
    Fields, KeyMaterialField,
    testing::Values(
        FieldCase{"SaltPhraseNumber", "/preferences/keySaltPhrase", 5, false, true, true},
        FieldCase{"SaltPhraseEmpty", "/preferences/keySaltPhrase", "", false, true, true},
        FieldCase{"CipherPhraseNull", "/preferences/cipherPhrase", nullptr, true, false, true},
        FieldCase{"SaltShort", "/preferences/derivationSalt", "00ff10a0b1c2d3e", true, true, false},
        FieldCase{"SaltLong", "/preferences/derivationSalt", "00ff10a0b1c2d3e4f", true, true, false},
        FieldCase{"SaltNotHex", "/preferences/derivationSalt", "00ff10a0b1c2d3zz", true, true, false},
        FieldCase{"SaltSigned", "/preferences/derivationSalt", "+0ff10a0b1c2d3e4", true, true, false},
        FieldCase{"SaltPrefixed", "/preferences/derivationSalt", "0x0f10a0b1c2d3e4", true, true, false},
        FieldCase{"SaltArray", "/preferences/derivationSalt", json::array({1, 2}), true, true, false},
        FieldCase{"SectionNotObject", "/preferences", "text", false, false, false},
        FieldCase{"SectionMissing", "/preferences", json(json::value_t::discarded), false, false, false}),
    [](const testing::TestParamInfo<FieldCase>& info) { return std::string(info.param.what); });

TEST(KeyMaterial, SettingsThatAreNotAnObjectGiveTheFallback) {
  const KeyMaterial keys = ParseKeyMaterial(json::array(), Fallback);
  EXPECT_EQ(keys.keySaltPhrase, Fallback.keySaltPhrase);
  EXPECT_EQ(keys.cipherPhrase, Fallback.cipherPhrase);
  EXPECT_EQ(keys.derivationSalt, Fallback.derivationSalt);
}

}  // namespace
}  // namespace vornix
