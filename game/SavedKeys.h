#pragma once
// Every key the game saves, in one table: the value's type, how it is written, its
// default when missing, and whether playing writes it. Readers and writers name a key
// by its constant in `saved::` and go through SecurityPlayerPrefs' typed Get and Set,
// so a misspelt key does not compile and a value is always read as the type it was
// written as.
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vornix {

// The value kinds beside plain booleans and integers.
struct SavedDateTime {};  // the culture's general date-and-time text of a UTC time
struct SavedText {};      // text kept as it is given

template <class Value>
struct SavedKey;

// Text as written; the default when the entry is missing, damaged or empty.
template <>
struct SavedKey<SavedText> {
  std::string_view name;
  std::string_view defaultValue;
};

// A date-time reads as none when missing, damaged or no longer parsing; the default,
// when it has one, is the reading moment plus `defaultFromNow`.
template <>
struct SavedKey<SavedDateTime> {
  std::string_view name;
  std::optional<std::chrono::seconds> defaultFromNow;
};

// "True" or "False"; integers as plain decimal digits with a leading minus.
template <class Value>
struct SavedKey {
  std::string_view name;
  Value defaultValue;
};

// What a row of the table tells about its key, in words, for tests and tools.
struct SavedKeyRow {
  std::string_view name;
  std::string_view type;
  std::string_view format;
  std::string_view defaultValue;
  // False for a key that playing never writes (the game only reads it).
  bool isWrittenByPlay;
};

// The table: constant, key, value, default, type, format, default in words, written by play.
#define VORNIX_SAVED_KEYS(KEY)                                                                               \
  KEY(isSound, "isSound", bool, true, "boolean", "\"True\" or \"False\"", "True", true)                      \
  KEY(isReview, "isReview1.1", bool, false, "boolean", "\"True\" or \"False\"", "False", true)               \
  KEY(hourly, "hourly", SavedDateTime, std::chrono::minutes(10), "date-time", kDateTimeFormat,               \
      "now (UTC) plus 10 minutes", true)                                                                     \
  KEY(daily, "daily", SavedDateTime, std::chrono::hours(1), "date-time", kDateTimeFormat,                    \
      "now (UTC) plus 1 hour", true)                                                                         \
  KEY(video, "video", SavedDateTime, std::chrono::seconds(0), "date-time", kDateTimeFormat, "now (UTC)",     \
      true)                                                                                                  \
  KEY(SpinCount, "SpinCount", std::int32_t, 0, "32-bit int", kIntegerFormat, "0", true)                      \
  KEY(Credit, "Credit", std::int64_t, 1000, "64-bit int", kIntegerFormat, "1000", true)                      \
  KEY(Bet, "Bet", std::int32_t, 3, "32-bit int", kIntegerFormat, "3", true)                                  \
  KEY(Reel1, "Reel1", SavedText, "10|0|6", "text", kReelFormat, "10|0|6", true)                              \
  KEY(Reel2, "Reel2", SavedText, "10|0|6", "text", kReelFormat, "10|0|6", true)                              \
  KEY(Reel3, "Reel3", SavedText, "10|0|6", "text", kReelFormat, "10|0|6", true)                              \
  KEY(Reel4, "Reel4", SavedText, "10|0|6", "text", kReelFormat, "10|0|6", true)                              \
  KEY(Reel5, "Reel5", SavedText, "10|0|6", "text", kReelFormat, "10|0|6", true)                              \
  KEY(Reel6, "Reel6", SavedText, "10|0|6", "text", kReelFormat, "10|0|6", true)                              \
  KEY(OpenCount, "OpenCount", std::int32_t, 0, "32-bit int", kIntegerFormat, "0", true)                      \
  KEY(WinAll, "WinAll", std::int64_t, 0, "64-bit int", "decimal digits, leading minus; also read as 32-bit", \
      "0", true)                                                                                             \
  KEY(banner, "banner", SavedDateTime, std::nullopt, "date-time, or empty", kDateTimeFormat, "empty", true)  \
  KEY(Authenticated, "Authenticated", bool, false, "boolean", "\"True\" after a successful sign-in",         \
      "none (never read)", true)                                                                             \
  KEY(PlayCount, "PlayCount", std::int32_t, 0, "32-bit int", kIntegerFormat, "0", false)

namespace saved {

inline constexpr std::string_view kDateTimeFormat =
    "the culture's short date and long time of a UTC time, whole seconds";
inline constexpr std::string_view kIntegerFormat = "decimal digits, leading minus";
inline constexpr std::string_view kReelFormat = "three strip positions joined by \"|\" (reels 0, 1, 2)";

#define VORNIX_SAVED_KEY_CONSTANT(constant, key, value, fallback, type, format, words, isWritten) \
  inline constexpr SavedKey<value> constant{key, fallback};
VORNIX_SAVED_KEYS(VORNIX_SAVED_KEY_CONSTANT)
#undef VORNIX_SAVED_KEY_CONSTANT

#define VORNIX_SAVED_KEY_ROW(constant, key, value, fallback, type, format, words, isWritten) \
  SavedKeyRow{key, type, format, words, isWritten},
inline constexpr std::array kTable = {VORNIX_SAVED_KEYS(VORNIX_SAVED_KEY_ROW)};
#undef VORNIX_SAVED_KEY_ROW

#undef VORNIX_SAVED_KEYS

// The reel positions of machine 0..5 ("Reel1".."Reel6").
inline constexpr std::array<const SavedKey<SavedText>*, 6> kReels = {&Reel1, &Reel2, &Reel3,
                                                                     &Reel4, &Reel5, &Reel6};

}  // namespace saved
}  // namespace vornix
