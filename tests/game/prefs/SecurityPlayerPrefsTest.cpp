/*
 * Checks the encrypted preferences against a real SQLite file and against OutsideFormat, a second
 * computation of entry names and values. Setters go through SecurityPlayerPrefs into the store,
 * and tests then read them back through the getters, look at the raw entry, or alter it in the
 * store first. Changes stay pending in the store until CommitFrame, Save or its destructor writes
 * them, which the restart and transaction tests rely on.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "game/SecurityPlayerPrefs.h"
#include "platform/crypto/Aes256Cbc.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/Md5.h"
#include "platform/crypto/Pbkdf2.h"
#include "platform/culture/Culture.h"
#include "platform/store/SqlitePreferencesStore.h"
#include "tests/support/OutsideEntryFormat.h"

namespace vornix {
namespace {

namespace fs = std::filesystem;

// Shared by the preferences and by _outside; entries can be compared only while both use the same
// keys.
const KeyMaterial TestKeys{"k3y5a1tphr4s3f0rt35t50n1yabcdefgh",
                           "c1ph3rphr4s3f0rt35t50n1y012345678",
                           {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef}};

class SecurityPlayerPrefsTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');
    // The process id keeps test processes running side by side apart, and the test name keeps
    // tests of one process apart. Names of parameterized tests contain a slash, which would
    // otherwise make a nested folder.
    _folder = fs::temp_directory_path() / ("vornix-prefs-" + std::to_string(getpid()) + "-" + name);
    fs::remove_all(_folder);
    Reopen();
  }

  void TearDown() override {
    // The preferences hold a pointer to the store, so they are emptied before it goes, and the
    // store closes its file before the folder is removed.
    _prefs = SecurityPlayerPrefs();
    _store.reset();
    fs::remove_all(_folder);
  }

  fs::path File() const { return _folder / "prefs.db"; }

  // A fresh store object on the same file, as after a restart.
  void Reopen() {
    // Destroys the old store first, which commits what is pending. Assigning the new one directly
    // would open the file again while the old store still held it.
    _store.reset();
    _store = std::make_unique<SqlitePreferencesStore>(File());
    _prefs = SecurityPlayerPrefs(_store.get(), TestKeys, &_culture);
  }

  // Gives the stored, still encrypted text, found by the name the outside format computes.
  std::string Entry(const std::string& key) const { return _store->GetString(_outside.Name(key)); }

  fs::path _folder;
  Culture _culture{"en_US"};
  std::unique_ptr<SqlitePreferencesStore> _store;
  SecurityPlayerPrefs _prefs;
  const OutsideFormat _outside{TestKeys};
};

// One setter call, the key it writes and the plain text expected inside the entry.
struct EntryCase {
  const char* what;
  std::function<void(SecurityPlayerPrefs&)> set;
  const char* key;
  const char* text;
};

void PrintTo(const EntryCase& c, std::ostream* os) {
  *os << c.what;
}

// The fixture is already a test class, so only the parameter interface is added.
class EntryFormat : public SecurityPlayerPrefsTest, public testing::WithParamInterface<EntryCase> {};

TEST_P(EntryFormat, MatchesTheOutsideComputation) {
  GetParam().set(_prefs);
  // Compares the stored text itself. A round trip would still pass if writing and reading changed
  // in the same way, though entries saved earlier could no longer be read.
  EXPECT_EQ(Entry(GetParam().key), _outside.Value(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Setters, EntryFormat,
    testing::Values(
        EntryCase{"String", [](SecurityPlayerPrefs& p) { p.SetString("Reel1", "10|0|6"); }, "Reel1",
                  "10|0|6"},
        EntryCase{"Utf8String", [](SecurityPlayerPrefs& p) { p.SetString("name", "Zo\u00eb \u4e2d"); },
                  "name", "Zo\u00eb \u4e2d"},
        EntryCase{"NegativeInt", [](SecurityPlayerPrefs& p) { p.SetInt("Bet", -3); }, "Bet", "-3"},
        EntryCase{"Long", [](SecurityPlayerPrefs& p) { p.SetLong("Credit", 5000000000); }, "Credit",
                  "5000000000"},
        EntryCase{"Float", [](SecurityPlayerPrefs& p) { p.SetFloat("volume", 0.5f); }, "volume", "0.5"},
        EntryCase{"Empty", [](SecurityPlayerPrefs& p) { p.SetString("banner", ""); }, "banner", ""}),
    [](const testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.what); });

// 2026-12-23 12:00:00 UTC.
const TimePoint kNoon = std::chrono::sys_days(std::chrono::year(2026) / 12 / 23) + std::chrono::hours(12);

// The typed keys write the texts the key table gives their values.
INSTANTIATE_TEST_SUITE_P(
    TypedKeys, EntryFormat,
    testing::Values(EntryCase{"Boolean", [](SecurityPlayerPrefs& p) { p.Set(saved::isSound, false); },
                              "isSound", "False"},
                    EntryCase{"SignedIn", [](SecurityPlayerPrefs& p) { p.Set(saved::Authenticated, true); },
                              "Authenticated", "True"},
                    EntryCase{"Int32", [](SecurityPlayerPrefs& p) { p.Set(saved::OpenCount, -7); },
                              "OpenCount", "-7"},
                    EntryCase{"Int64", [](SecurityPlayerPrefs& p) { p.Set(saved::WinAll, -5'000'000'000); },
                              "WinAll", "-5000000000"},
                    EntryCase{"DateTime", [](SecurityPlayerPrefs& p) { p.Set(saved::daily, kNoon); }, "daily",
                              "12/23/2026 12:00:00 PM"},
                    EntryCase{"Reels", [](SecurityPlayerPrefs& p) { p.Set(*saved::kReels[5], "1|2|3"); },
                              "Reel6", "1|2|3"}),
    [](const testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.what); });

TEST_F(SecurityPlayerPrefsTest, TypedKeysReadTheirTypeOrTheirDefault) {
  using std::chrono::minutes;
  EXPECT_TRUE(_prefs.Get(saved::isSound));
  EXPECT_FALSE(_prefs.Get(saved::isReview));
  EXPECT_EQ(_prefs.Get(saved::Bet), 3);
  EXPECT_EQ(_prefs.Get(saved::Credit), 1000);
  EXPECT_EQ(_prefs.Get(saved::Reel2), "10|0|6");
  // A key without a default gives nullopt when read without a time.
  EXPECT_EQ(_prefs.Get(saved::banner), std::nullopt);
  // Given a time, a missing date reads as that time plus the key's own delay: 10 minutes for
  // hourly, 60 for daily, none for video and banner.
  EXPECT_EQ(_prefs.Get(saved::hourly, kNoon), kNoon + minutes(10));
  EXPECT_EQ(_prefs.Get(saved::daily, kNoon), kNoon + minutes(60));
  EXPECT_EQ(_prefs.Get(saved::video, kNoon), kNoon);
  EXPECT_EQ(_prefs.Get(saved::banner, kNoon), kNoon);

  // Texts that are not the key's type read as its default.
  _prefs.SetString("isSound", "yes");
  // Not cut down to 2: the whole text must be an integer, or the default 3 is read.
  _prefs.SetString("Bet", "2.5");
  _prefs.SetString("hourly", "not a date");
  EXPECT_TRUE(_prefs.Get(saved::isSound));
  EXPECT_EQ(_prefs.Get(saved::Bet), 3);
  EXPECT_EQ(_prefs.Get(saved::hourly), std::nullopt);
  EXPECT_EQ(_prefs.Get(saved::hourly, kNoon), kNoon + minutes(10));

  _prefs.Set(saved::hourly, kNoon + minutes(5));
  _prefs.Set(saved::isReview, true);
  // The saved time wins over the delay: 5 minutes past noon, not 10.
  EXPECT_EQ(_prefs.Get(saved::hourly), kNoon + minutes(5));
  EXPECT_TRUE(_prefs.Get(saved::isReview));
}

// A 64-bit key's 32-bit reading is its default once the value leaves the 32-bit range.
TEST_F(SecurityPlayerPrefsTest, ThirtyTwoBitReadingOfALongKey) {
  _prefs.SetInt("WinAll", 7'777);
  EXPECT_EQ(_prefs.Get32(saved::WinAll), 7'777);
  EXPECT_EQ(_prefs.Get(saved::WinAll), 7'777);
  _prefs.Set(saved::WinAll, 5'000'000'000);
  // 5,000,000,000 is above 2,147,483,647. Keeping just the low 32 bits would give 705,032,704
  // instead of the default.
  EXPECT_EQ(_prefs.Get32(saved::WinAll), 0);
  EXPECT_EQ(_prefs.Get(saved::WinAll), 5'000'000'000);
}

TEST_F(SecurityPlayerPrefsTest, LongBeyondThirtyTwoBitsReadsBackExactlyButNotAsInt) {
  _prefs.SetLong("Credit", 5'000'000'123);
  EXPECT_EQ(_prefs.GetLong("Credit", 1000), 5'000'000'123);
  EXPECT_EQ(_prefs.GetInt("Credit", 1000), 1000);
  // The lowest value has no positive counterpart in 64 bits, so parsing the digits first and
  // negating afterwards would overflow.
  _prefs.SetLong("Credit", INT64_MIN);
  EXPECT_EQ(_prefs.GetLong("Credit", 1000), INT64_MIN);
}

TEST_F(SecurityPlayerPrefsTest, MissingAndUnparsableValuesReadAsTheDefault) {
  EXPECT_EQ(_prefs.GetInt("SpinCount", 7), 7);
  EXPECT_EQ(_prefs.GetString("hourly", "none"), "none");
  _prefs.SetString("SpinCount", "twelve");
  EXPECT_EQ(_prefs.GetInt("SpinCount", 7), 7);
  // Spaces around the number and a plus sign are accepted.
  _prefs.SetString("SpinCount", " +12 ");
  EXPECT_EQ(_prefs.GetInt("SpinCount", 7), 12);
}

TEST_F(SecurityPlayerPrefsTest, StoredEmptyTextReadsAsTheDefault) {
  _prefs.SetString("banner", "");
  EXPECT_EQ(_prefs.GetSecurityValue("banner"), "");
  // GetString can't tell a stored empty text from a missing entry; both give the default.
  EXPECT_EQ(_prefs.GetString("banner", "x"), "x");
}

TEST_F(SecurityPlayerPrefsTest, FloatTextFollowsTheCulture) {
  const Culture german("de_DE");
  _prefs = SecurityPlayerPrefs(_store.get(), TestKeys, &german);
  _prefs.SetFloat("volume", 3.5f);
  EXPECT_EQ(_prefs.GetSecurityValue("volume"), "3,5");
  EXPECT_EQ(_prefs.GetFloat("volume", 1.0f), 3.5f);
  _prefs = SecurityPlayerPrefs(_store.get(), TestKeys, &_culture);
  // The decimal comma doesn't parse under en_US, so the text gives the default, neither 3.5 nor
  // 35. Going back to _culture also drops the pointer to the local german before it goes out of
  // scope.
  EXPECT_EQ(_prefs.GetFloat("volume", 1.0f), 1.0f);
}

struct DamageCase {
  const char* what;
  // The altered entry text, from the intact one and the outside format.
  std::string (*damage)(const std::string& intact, const OutsideFormat& outside);
};

void PrintTo(const DamageCase& c, std::ostream* os) {
  *os << c.what;
}

class DamagedEntry : public SecurityPlayerPrefsTest, public testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedEntry, ReadsAsTheDefaultAndStaysUntilOverwritten) {
  _prefs.SetLong("Credit", 123456789);
  const std::string damaged = GetParam().damage(Entry("Credit"), _outside);
  // Written straight to the store, since a setter would produce an intact entry again.
  _store->SetString(_outside.Name("Credit"), damaged);

  EXPECT_EQ(_prefs.GetSecurityValue("Credit"), "");
  EXPECT_EQ(_prefs.GetLong("Credit", 1000), 1000);
  EXPECT_EQ(_prefs.GetString("Credit", "d"), "d");
  // Reading a damaged entry neither deletes nor repairs it; only the next set replaces it.
  EXPECT_EQ(Entry("Credit"), damaged);

  _prefs.SetLong("Credit", 42);
  EXPECT_EQ(_prefs.GetLong("Credit", 1000), 42);
}

Bytes Cipher(const std::string& entry) {
  // Throws if the entry isn't Base64, so it is meant for intact entries.
  return Base64Decode(entry).value();
}

INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedEntry,
    testing::Values(
        // Garbles the first block of "123456789" + digest; the padding still holds.
        DamageCase{"FirstByteFlipped",
                   [](const std::string& intact, const OutsideFormat&) {
                     Bytes cipher = Cipher(intact);
                     cipher[0] ^= 0x40;
                     return Base64Encode(cipher);
                   }},
        DamageCase{"PaddingBroken",
                   [](const std::string& intact, const OutsideFormat&) {
                     Bytes cipher = Cipher(intact);
                     // The plain text is 9 digits and a 32-character digest, 41 bytes padded to
                     // 48. In CBC, a bit flipped in one cipher block flips the same bit in the
                     // next plain block, so byte 48 - 17 = 31 changes the last padding byte.
                     cipher[cipher.size() - 17] ^= 0x01;
                     return Base64Encode(cipher);
                   }},
        DamageCase{"Truncated",
                   [](const std::string& intact, const OutsideFormat&) {
                     const Bytes cipher = Cipher(intact);
                     // 48 - 3 = 45 bytes is no multiple of the 16-byte block.
                     return Base64Encode(ByteView(cipher).first(cipher.size() - 3));
                   }},
        DamageCase{"NotBase64",
                   [](const std::string&, const OutsideFormat&) { return std::string("not base64!"); }},
        DamageCase{"Base64PaddingRemoved",
                   [](const std::string& intact, const OutsideFormat&) {
                     std::string text = intact;
                     text.erase(std::remove(text.begin(), text.end(), '='), text.end());
                     // 48 bytes encode to 64 characters without any '=', so it is the added letter
                     // that breaks the length: 65 is not a multiple of four.
                     return text + "A";
                   }},
        DamageCase{"ShorterThanADigest",
                   [](const std::string&, const OutsideFormat& outside) { return outside.Raw("123456789"); }},
        DamageCase{"DigestOfAnotherValue",
                   [](const std::string&, const OutsideFormat& outside) {
                     // Decrypts without error, so only the comparison of value and digest can
                     // reject it.
                     return outside.Raw("999999999" + Md5Hex(AsBytes("123456789")));
                   }},
        DamageCase{"DigestInCapitals",
                   [](const std::string&, const OutsideFormat& outside) {
                     // The digest is compared as text, and capitals don't match the lower-case
                     // form.
                     std::string digest = Md5Hex(AsBytes("123456789"));
                     std::transform(digest.begin(), digest.end(), digest.begin(), ::toupper);
                     return outside.Raw("123456789" + digest);
                   }}),
    [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.what); });

// Values are not bound to their keys, so a copied entry value reads as itself.
TEST_F(SecurityPlayerPrefsTest, EntryValueCopiedUnderAnotherNameReadsBack) {
  _prefs.SetString("Reel1", "4|8|12");
  _store->SetString(_outside.Name("Reel2"), Entry("Reel1"));
  EXPECT_EQ(_prefs.GetString("Reel2", "10|0|6"), "4|8|12");
}

TEST_F(SecurityPlayerPrefsTest, EqualValuesGiveEqualEntriesUnderDifferentNames) {
  _prefs.SetInt("SpinCount", 3);
  _prefs.SetInt("Bet", 3);
  _prefs.SetInt("OpenCount", 4);
  EXPECT_NE(_outside.Name("SpinCount"), _outside.Name("Bet"));
  // The same text under the same keys encrypts to the same entry; nothing random goes into it.
  EXPECT_EQ(Entry("SpinCount"), Entry("Bet"));
  EXPECT_NE(Entry("SpinCount"), Entry("OpenCount"));
}

TEST_F(SecurityPlayerPrefsTest, RestartKeepsEveryValue) {
  _prefs.SetLong("Credit", 6'000'000'000);
  _prefs.SetInt("Bet", 2);
  _prefs.SetString("Reel3", "1|2|3");
  _store->CommitFrame();
  // Set in the last frame before quitting: the store's destructor commits it.
  _prefs.SetInt("SpinCount", 41);

  Reopen();
  // Each default passed here differs from the saved value, so a lost entry would show.
  EXPECT_EQ(_prefs.GetLong("Credit", 1000), 6'000'000'000);
  EXPECT_EQ(_prefs.GetInt("Bet", 3), 2);
  EXPECT_EQ(_prefs.GetString("Reel3", "10|0|6"), "1|2|3");
  EXPECT_EQ(_prefs.GetInt("SpinCount", 0), 41);
}

TEST_F(SecurityPlayerPrefsTest, OtherKeyMaterialReadsEarlierEntriesAsMissing) {
  _prefs.SetInt("Bet", 2);
  KeyMaterial other = TestKeys;
  // One flipped bit, 0xef to 0xee, is enough to make the earlier entries unreadable.
  other.derivationSalt[7] ^= 1;
  EXPECT_EQ(SecurityPlayerPrefs(_store.get(), other, &_culture).GetInt("Bet", 3), 3);
  // Reading with the other keys has left the entry as it was.
  EXPECT_EQ(_prefs.GetInt("Bet", 3), 2);
}

// What one frame sets reaches the file in one transaction.
TEST_F(SecurityPlayerPrefsTest, SetsOfAFrameAreCommittedTogether) {
  // A second connection sees only what has been committed, unlike the getters, which also see
  // pending changes.
  sqlite3* reader = nullptr;
  ASSERT_EQ(sqlite3_open_v2(File().c_str(), &reader, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  const auto rows = [reader] {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(reader, "SELECT count(*) FROM entries", -1, &statement, nullptr);
    // A failed query gives -1, so it can't pass for an empty table.
    const int count = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
    sqlite3_finalize(statement);
    return count;
  };

  _prefs.SetLong("Credit", 1200);
  _prefs.SetInt("Bet", 3);
  _prefs.SetInt("SpinCount", 1);
  _prefs.SetString("Reel1", "2|4|6");
  EXPECT_EQ(rows(), 0);
  EXPECT_EQ(_prefs.GetLong("Credit", 0), 1200);

  _store->CommitFrame();
  // One row for each of the four keys set above.
  EXPECT_EQ(rows(), 4);
  // Closed before TearDown removes the file.
  sqlite3_close_v2(reader);
}

TEST_F(SecurityPlayerPrefsTest, DeleteKeyAndDeleteAll) {
  _prefs.SetInt("Bet", 2);
  _prefs.SetInt("SpinCount", 5);
  // Put in without the preferences, to show that DeleteAll clears the whole store and not just
  // entries they wrote.
  _store->SetString("foreign", "kept until DeleteAll");
  _prefs.DeleteKey("Bet");
  EXPECT_EQ(_prefs.GetInt("Bet", 3), 3);
  EXPECT_EQ(_prefs.GetInt("SpinCount", 0), 5);

  _prefs.DeleteAll();
  _prefs.Save();
  EXPECT_EQ(_prefs.GetInt("SpinCount", 0), 0);
  EXPECT_EQ(_store->GetString("foreign"), "");
  // Save has already written the deletions, without waiting for a CommitFrame.
  EXPECT_FALSE(_store->HasPendingChanges());
}

TEST_F(SecurityPlayerPrefsTest, WithoutAStoreGettersGiveDefaultsAndSettersDoNothing) {
  // Both forms lack a store; the second has keys but a null culture as well.
  for (SecurityPlayerPrefs none : {SecurityPlayerPrefs(), SecurityPlayerPrefs(nullptr, TestKeys, nullptr)}) {
    none.SetInt("Bet", 2);
    none.Set(saved::Credit, 5);
    EXPECT_EQ(none.GetInt("Bet", 3), 3);
    EXPECT_EQ(none.Get(saved::Credit), 1000);
    none.Save();
  }
  // The fixture's own store is untouched by the sets above.
  EXPECT_FALSE(_store->HasPendingChanges());
}

TEST_F(SecurityPlayerPrefsTest, TextEncryptionRoundTripsAndRefusesNonBase64) {
  // Holds characters of two and three bytes and is 109 bytes long, so it spans several cipher
  // blocks.
  const std::string text = "Zo\u00eb|\u4e2d|" + std::string(100, 'x');
  EXPECT_EQ(_prefs.Decrypt(_prefs.Encrypt(std::string_view(text))), text);
  // Nullopt keeps a refused text apart from one that decrypts to an empty string.
  EXPECT_EQ(_prefs.Decrypt(std::string_view("%%%%")), std::nullopt);
  EXPECT_EQ(SecurityPlayerPrefs::MakeHash("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

}  // namespace
}  // namespace vornix
