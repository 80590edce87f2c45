/*
 * Checks the two clock-style texts of a time span, hh:mm:ss and mm:ss, by feeding each span to
 * both formatters.
 */
#include <gtest/gtest.h>

#include "platform/culture/TimeSpanText.h"

namespace vornix {
namespace {

using namespace std::chrono_literals;

struct SpanCase {
  std::chrono::nanoseconds span;
  const char* hoursMinutesSeconds;
  const char* minutesSeconds;
};

void PrintTo(const SpanCase& c, std::ostream* os) {
  *os << std::chrono::duration_cast<std::chrono::milliseconds>(c.span).count() << "ms";
}

class TimeSpanText : public testing::TestWithParam<SpanCase> {};

// Units above the largest field are dropped, not carried into it: 49h 10min is two days and
// 01:10:00, and its mm:ss text is 10:00.
TEST_P(TimeSpanText, ShowsTwoDigitFieldsAndDropsLargerUnitsAndFractions) {
  EXPECT_EQ(FormatTimeSpanHoursMinutesSeconds(GetParam().span), GetParam().hoursMinutesSeconds);
  EXPECT_EQ(FormatTimeSpanMinutesSeconds(GetParam().span), GetParam().minutesSeconds);
}

// Fractions are cut toward zero on both sides: 3900 ms shows 03, and -3900 ms shows 03 as well,
// where rounding down would give 04.
INSTANTIATE_TEST_SUITE_P(
    Spans, TimeSpanText,
    testing::Values(SpanCase{1h + 2min + 3900ms, "01:02:03", "02:03"},
                    SpanCase{24h + 5s, "00:00:05", "00:05"}, SpanCase{0s, "00:00:00", "00:00"},
                    SpanCase{999ms, "00:00:00", "00:00"}, SpanCase{59s + 999ms, "00:00:59", "00:59"},
                    SpanCase{59min + 59s, "00:59:59", "59:59"},
                    SpanCase{23h + 59min + 59s, "23:59:59", "59:59"},
                    SpanCase{49h + 10min, "01:10:00", "10:00"}, SpanCase{10min, "00:10:00", "10:00"},
                    // Negative spans show their fields without a sign.
                    SpanCase{-(1h + 2min + 3900ms), "01:02:03", "02:03"},
                    SpanCase{-500ms, "00:00:00", "00:00"}));

}  // namespace
}  // namespace vornix
