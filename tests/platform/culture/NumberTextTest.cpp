/*
 * Checks reading integers and floats as text of a given culture, and writing floats. Integers are
 * tried with accepted and refused spellings, at the 32 and 64 bit limits, and with a minus sign
 * that is not ASCII. Floats go through FormatFloat and back through ParseFloat under the same
 * culture, then malformed texts are tried on the parser alone. Refusal is std::nullopt, not a
 * clamped or partly read value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/culture/NumberText.h"

namespace vornix {
namespace {

struct IntegerCase {
  const char* text;
  // std::nullopt marks a text that must be refused, so that 0 remains an ordinary result.
  std::optional<std::int64_t> value;
};

void PrintTo(const IntegerCase& c, std::ostream* os) {
  *os << '"' << c.text << '"';
}

class ParseInteger : public testing::TestWithParam<IntegerCase> {};

TEST_P(ParseInteger, AcceptsIntegerStyleOnly) {
  const Culture culture("en_US");
  EXPECT_EQ(ParseInt64(GetParam().text, culture), GetParam().value) << '"' << GetParam().text << '"';
}

// White space may surround the number but not split it or part it from its sign. Leading zeros are
// fine; grouping, decimals, hex and exponents are not. Each 64-bit limit is paired with the value
// one past it, and the last text writes 42 in Arabic-Indic digits.
INSTANTIATE_TEST_SUITE_P(Texts, ParseInteger,
                         testing::Values(IntegerCase{"0", 0}, IntegerCase{"42", 42}, IntegerCase{"-42", -42},
                                         IntegerCase{"+42", 42}, IntegerCase{"007", 7},
                                         IntegerCase{" \t42\r\n", 42}, IntegerCase{" -42 ", -42},
                                         IntegerCase{"9223372036854775807", INT64_MAX},
                                         IntegerCase{"-9223372036854775808", INT64_MIN},
                                         IntegerCase{"9223372036854775808", std::nullopt},
                                         IntegerCase{"-9223372036854775809", std::nullopt},
                                         IntegerCase{"", std::nullopt}, IntegerCase{"   ", std::nullopt},
                                         IntegerCase{"-", std::nullopt}, IntegerCase{"+-1", std::nullopt},
                                         IntegerCase{"--1", std::nullopt}, IntegerCase{"- 1", std::nullopt},
                                         IntegerCase{"4 2", std::nullopt}, IntegerCase{"1,000", std::nullopt},
                                         IntegerCase{"1.0", std::nullopt}, IntegerCase{"0x10", std::nullopt},
                                         IntegerCase{"1e3", std::nullopt}, IntegerCase{"12abc", std::nullopt},
                                         IntegerCase{"\xd9\xa4\xd9\xa2", std::nullopt}));

TEST(ParseInt32, RejectsValuesBeyondThirtyTwoBits) {
  const Culture culture("en_US");
  EXPECT_EQ(ParseInt32("2147483647", culture), INT32_MAX);
  EXPECT_EQ(ParseInt32("-2147483648", culture), INT32_MIN);
  EXPECT_EQ(ParseInt32("2147483648", culture), std::nullopt);
  // Cut to 32 bits this would turn into -1294967296, so the range must be checked before
  // narrowing.
  EXPECT_EQ(ParseInt32("3000000000", culture), std::nullopt);
  EXPECT_EQ(ParseInt32("-2147483649", culture), std::nullopt);
}

// Some cultures' minus sign is not ASCII (Swedish uses U+2212).
TEST(ParseInt64, AcceptsTheCulturesMinusSign) {
  const Culture swedish("sv_SE");
  // The checks below only mean something if the locale data really gives U+2212, hence ASSERT. The
  // ASCII hyphen stays valid beside it, but en_US, whose sign differs, refuses U+2212.
  ASSERT_EQ(swedish.MinusSign(), "\u2212");
  EXPECT_EQ(ParseInt64("\u221242", swedish), -42);
  EXPECT_EQ(ParseInt64("-42", swedish), -42);
  EXPECT_EQ(ParseInt64("\u221242", Culture("en_US")), std::nullopt);
}

struct FloatCase {
  const char* locale;
  float value;
  const char* text;
};

void PrintTo(const FloatCase& c, std::ostream* os) {
  *os << c.locale << ' ' << c.text;
}

class FloatText : public testing::TestWithParam<FloatCase> {};

TEST_P(FloatText, WritesShortestTextWithTheCulturesSeparatorAndReadsItBack) {
  const Culture culture(GetParam().locale);
  const std::string text = FormatFloat(GetParam().value, culture);
  EXPECT_EQ(text, GetParam().text);
  const std::optional<float> back = ParseFloat(text, culture);
  ASSERT_TRUE(back.has_value()) << text;
  // NaN compares unequal to itself, so EXPECT_EQ would fail even for a correct result.
  if (std::isnan(GetParam().value))
    EXPECT_TRUE(std::isnan(*back));
  else
    EXPECT_EQ(*back, GetParam().value) << text;
}

// Shortest means the fewest digits that read back as the same float: 0.1f gives 0.1, not
// 0.100000001. Very large and very small values take an exponent with a sign and at least two
// digits, as in 1,5E-07.
INSTANTIATE_TEST_SUITE_P(
    Values, FloatText,
    testing::Values(FloatCase{"en_US", 3.5f, "3.5"}, FloatCase{"de_DE", 3.5f, "3,5"},
                    FloatCase{"en_US", 0.1f, "0.1"}, FloatCase{"en_US", -2.25f, "-2.25"},
                    FloatCase{"en_US", 0.0f, "0"}, FloatCase{"en_US", 100.0f, "100"},
                    FloatCase{"en_US", 1e20f, "1E+20"}, FloatCase{"de_DE", 1.5e-7f, "1,5E-07"},
                    FloatCase{"en_US", std::numeric_limits<float>::max(), "3.4028235E+38"},
                    FloatCase{"en_US", std::numeric_limits<float>::infinity(), "\u221e"},
                    FloatCase{"en_US", -std::numeric_limits<float>::infinity(), "-\u221e"},
                    FloatCase{"en_US", std::numeric_limits<float>::quiet_NaN(), "NaN"}));

TEST(ParseFloat, RefusesMalformedAndOutOfRangeTexts) {
  const Culture english("en_US");
  const Culture german("de_DE");
  EXPECT_EQ(ParseFloat(" 2.5 ", english), 2.5f);
  EXPECT_EQ(ParseFloat("+2.5", english), 2.5f);
  EXPECT_EQ(ParseFloat("2e3", english), 2000.0f);
  // 1e39 lies beyond the largest float, about 3.4e38, and is refused rather than read as infinity.
  // inf, nan and 0x1p3 are spellings strtof would take.
  for (const char* text : {"", ".", "-", "2.5.1", "2,5", "1e", "1e+", "e5", "0x1p3", "inf", "nan", "1e39",
                           "-1e39", "2.5f", "1 000"})
    EXPECT_EQ(ParseFloat(text, english), std::nullopt) << '"' << text << '"';
  // The German decimal separator is a comma; a point is not read as one.
  EXPECT_EQ(ParseFloat("2,5", german), 2.5f);
  EXPECT_EQ(ParseFloat("2.5", german), std::nullopt);
}

}  // namespace
}  // namespace vornix
