#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vornix {

// The device culture: how amounts and saved date-times are written and read.
class Culture {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  // A locale name such as "en_US" or "de_DE" ("de-DE" and "de_DE.UTF-8" are
  // read the same way). Empty, "C" and "POSIX" mean en_US, whose numbers are
  // grouped; ICU's root locale would leave them ungrouped.
  explicit Culture(std::string_view localeName);
  ~Culture();
  Culture(Culture&&) noexcept;
  Culture& operator=(Culture&&) noexcept;

  // The system locale from LC_ALL, else LC_MESSAGES, else LANG, without
  // its encoding and modifier; en_US when none is set or it is C / POSIX.
  static std::string SystemLocaleName();

  // The locale actually used, e.g. "en_US".
  const std::string& Name() const;

  // Thousands grouped with the culture's separators, no decimals, in the digits
  // 0-9 whatever digits the culture writes by default: the game's fonts draw no
  // others (ar_EG "1,234", not "١٬٢٣٤").
  std::string FormatN0(std::int64_t value) const;

  // A stretch of play in whole minutes as English words, like every text of the game:
  // "1 minute", "2 hours", "1 hour, 5 minutes".
  std::string FormatPlayTime(std::int64_t minutes) const;

  // Short date with a four-digit year, a space, and the long time with whole
  // seconds, in UTC with no zone marker: "12/31/2026 10:00:00 AM" in en_US.
  std::string FormatGeneralDateTime(TimePoint utc) const;

  // Reads back what FormatGeneralDateTime writes; empty for anything that is
  // not exactly such a text (strict: no lenient guessing, nothing left over).
  std::optional<TimePoint> ParseGeneralDateTime(std::string_view text) const;

  // The day a calendar week starts on in this culture (Sunday in en_US, Monday in de_DE).
  std::chrono::weekday FirstDayOfWeek() const;

  // A span of calendar days with the month's short name and the year, written once
  // where both ends share them: "Dec 21 – 27, 2026" in en_US, "21.–27. Dez. 2026" in de_DE.
  std::string FormatDayRange(std::chrono::sys_days first, std::chrono::sys_days last) const;

  // Number symbols, UTF-8, as saved numbers are written.
  const std::string& MinusSign() const;
  const std::string& DecimalSeparator() const;
  // The decimal separator that goes with FormatN0's digits, for numbers on screen.
  const std::string& ShownDecimalSeparator() const;
  const std::string& InfinitySymbol() const;
  const std::string& NaNSymbol() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> _impl;
};

}  // namespace vornix
