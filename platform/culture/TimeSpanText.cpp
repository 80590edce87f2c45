/*
 * Splits a span into clock fields and writes them zero-padded; the hour format puts its own field
 * before the minute format's result.
 */
#include "platform/culture/TimeSpanText.h"

#include <cstdint>

namespace vornix {

namespace {

struct Fields {
  std::int64_t hours;
  std::int64_t minutes;
  std::int64_t seconds;
};

Fields SplitSpan(std::chrono::nanoseconds span) {
  // duration_cast truncates toward zero, so -3.9 s counts as 3 s like 3.9 s.
  std::int64_t total = std::chrono::duration_cast<std::chrono::seconds>(span).count();
  // Without this the remainders below could be negative, and AppendTwoDigits would write
  // characters that are not digits.
  if (total < 0) total = -total;
  // 90061 s gives 1, 1 and 1: 25 h wraps to 1 and 1501 min to 1.
  return {total / 3600 % 24, total / 60 % 60, total % 60};
}

// Expects 0 to 99: 7 becomes "07".
void AppendTwoDigits(std::string& text, std::int64_t value) {
  text += static_cast<char>('0' + value / 10);
  text += static_cast<char>('0' + value % 10);
}

}  // namespace

std::string FormatTimeSpanMinutesSeconds(std::chrono::nanoseconds span) {
  const Fields fields = SplitSpan(span);
  std::string text;
  AppendTwoDigits(text, fields.minutes);
  text += ':';
  AppendTwoDigits(text, fields.seconds);
  return text;
}

std::string FormatTimeSpanHoursMinutesSeconds(std::chrono::nanoseconds span) {
  std::string text;
  AppendTwoDigits(text, SplitSpan(span).hours);
  return text + ':' + FormatTimeSpanMinutesSeconds(span);
}

}  // namespace vornix
