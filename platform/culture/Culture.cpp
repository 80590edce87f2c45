/*
 * Formats and parses numbers, dates and durations by locale on top of ICU. The constructor turns a
 * locale name into ready formatters and symbol texts held in Impl, and the methods then read from
 * them. Two locales are in play: the culture's own, used for saved date-times and number symbols,
 * and a copy forced to the digits 0-9, used for amounts and day ranges. ICU errors become
 * exceptions through Check, while a text that fails to parse gives an empty optional.
 */
#include "platform/culture/Culture.h"

#include <unicode/calendar.h>
#include <unicode/dcfmtsym.h>
#include <unicode/dtitvfmt.h>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/measfmt.h>
#include <unicode/measunit.h>
#include <unicode/measure.h>
#include <unicode/numberformatter.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "platform/clock/Clock.h"
#include "platform/culture/LocaleName.h"

namespace vornix {

namespace {

std::string ToUtf8(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

// ICU functions return at once when handed a status that has already failed, so several calls in a
// row can share one Check after them.
void Check(UErrorCode status, const char* what) {
  if (U_FAILURE(status)) throw std::runtime_error(std::string("ICU: ") + what + ": " + u_errorName(status));
}

// CLDR puts narrow or no-break spaces into some patterns ("10:00:00\u202FAM");
// plain spaces keep the saved texts readable by any tool.
void PlainSpaces(icu::UnicodeString& pattern) {
  pattern.findAndReplace(icu::UnicodeString(static_cast<UChar>(0x202F)), icu::UnicodeString(u' '));
  pattern.findAndReplace(icu::UnicodeString(static_cast<UChar>(0x00A0)), icu::UnicodeString(u' '));
}

// ICU dates are doubles counting milliseconds since 1970 in UTC, so 2 January 1970 gives 86400000.
UDate MillisecondsOf(std::chrono::sys_days day) {
  return static_cast<UDate>(
             std::chrono::duration_cast<std::chrono::seconds>(day.time_since_epoch()).count()) *
         1000.0;
}

}  // namespace

// Filled by the constructor and only read afterwards. Keeping the ICU types here keeps their
// headers out of Culture.h.
struct Culture::Impl {
  std::string name;
  icu::Locale locale;
  icu::number::LocalizedNumberFormatter n0;
  // Serves both writing and reading, so a text written under one culture need not parse under
  // another.
  std::unique_ptr<icu::SimpleDateFormat> generalDateTime;
  std::unique_ptr<icu::DateIntervalFormat> dayRange;
  std::chrono::weekday firstDayOfWeek = std::chrono::Monday;
  std::string minusSign;
  std::string decimalSeparator;
  std::string shownDecimalSeparator;
  std::string infinity;
  std::string nan;
};

Culture::Culture(std::string_view localeName) : _impl(std::make_unique<Impl>()) {
  Impl& impl = *_impl;
  impl.name = NormaliseLocaleName(localeName);
  impl.locale = icu::Locale(impl.name.c_str());
  // ICU marks a name it cannot take apart as bogus; the formatters are then built for the default
  // locale.
  if (impl.locale.isBogus()) impl.locale = icu::Locale(kDefaultLocale.data());

  UErrorCode status = U_ZERO_ERROR;
  // The "numbers" keyword changes just the numbering system; language and region stay as they
  // were.
  icu::Locale latinDigits = impl.locale;
  latinDigits.setKeywordValue("numbers", "latn", status);
  Check(status, "latin digits");
  // The aligned setting groups four-digit numbers too, even for locales such as Spanish that by
  // default write 1234 without a separator.
  impl.n0 = icu::number::NumberFormatter::withLocale(latinDigits)
                .precision(icu::number::Precision::integer())
                .grouping(UNUM_GROUPING_ON_ALIGNED);

  std::unique_ptr<icu::DateTimePatternGenerator> generator(
      icu::DateTimePatternGenerator::createInstance(impl.locale, status));
  Check(status, "date-time pattern generator");
  // The skeleton names the wanted fields and the locale decides their order and punctuation. In
  // the second one, "j" stands for the locale's preferred hour cycle, so en_US gets a 12-hour
  // clock with AM/PM and de_DE a 24-hour one.
  icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString(u"yMd"), status);
  pattern += u' ';
  pattern += generator->getBestPattern(icu::UnicodeString(u"jms"), status);
  Check(status, "date-time pattern");
  // The spaces are replaced in the pattern before the formatter is built, so that writing and
  // strict reading agree on them.
  PlainSpaces(pattern);
  impl.generalDateTime = std::make_unique<icu::SimpleDateFormat>(pattern, impl.locale, status);
  Check(status, "date-time format");
  impl.generalDateTime->setTimeZone(*icu::TimeZone::getGMT());
  // Strict parsing refuses out-of-range fields, such as a thirteenth month, instead of rolling
  // them over. The two attributes below also stop ICU from accepting partly matching literals or
  // other patterns for a field.
  impl.generalDateTime->setLenient(false);
  impl.generalDateTime->setBooleanAttribute(UDAT_PARSE_PARTIAL_LITERAL_MATCH, false, status);
  impl.generalDateTime->setBooleanAttribute(UDAT_PARSE_MULTIPLE_PATTERNS_FOR_MATCH, false, status);
  Check(status, "date-time parse options");

  // Calendar days are written as the UTC days they are kept as, in the digits 0-9.
  impl.dayRange.reset(
      icu::DateIntervalFormat::createInstance(icu::UnicodeString(u"yMMMd"), latinDigits, status));
  Check(status, "day range format");
  // adoptTimeZone takes ownership, and getGMT returns a shared object, hence the clone.
  // setTimeZone above makes its own copy.
  impl.dayRange->adoptTimeZone(icu::TimeZone::getGMT()->clone());
  // The first weekday comes from the locale's region. std::chrono counts Sunday as 0, so ICU's
  // Monday, 2, becomes 1.
  const std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(impl.locale, status));
  Check(status, "calendar");
  // ICU counts Sunday as 1.
  impl.firstDayOfWeek = std::chrono::weekday(unsigned(calendar->getFirstDayOfWeek(status) - UCAL_SUNDAY));
  Check(status, "first day of the week");

  const icu::DecimalFormatSymbols symbols(impl.locale, status);
  Check(status, "number symbols");
  impl.minusSign = ToUtf8(symbols.getConstSymbol(icu::DecimalFormatSymbols::kMinusSignSymbol));
  impl.decimalSeparator = ToUtf8(symbols.getConstSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol));
  impl.infinity = ToUtf8(symbols.getConstSymbol(icu::DecimalFormatSymbols::kInfinitySymbol));
  impl.nan = ToUtf8(symbols.getConstSymbol(icu::DecimalFormatSymbols::kNaNSymbol));
  // A locale with its own digits can also have its own decimal separator, so the one that goes
  // with 0-9 is looked up separately.
  const icu::DecimalFormatSymbols shown(latinDigits, status);
  Check(status, "number symbols");
  impl.shownDecimalSeparator =
      ToUtf8(shown.getConstSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol));
}

// The destructor and moves are defaulted here because unique_ptr needs the complete Impl to delete
// it. A moved-from Culture has no Impl and may only be destroyed or assigned to.
Culture::~Culture() = default;
Culture::Culture(Culture&&) noexcept = default;
Culture& Culture::operator=(Culture&&) noexcept = default;

const std::string& Culture::Name() const {
  return _impl->name;
}

std::string Culture::FormatN0(std::int64_t value) const {
  UErrorCode status = U_ZERO_ERROR;
  const icu::UnicodeString text = _impl->n0.formatInt(value, status).toString(status);
  Check(status, "number format");
  return ToUtf8(text);
}

std::string Culture::FormatPlayTime(std::int64_t minutes) const {
  UErrorCode status = U_ZERO_ERROR;
  const icu::MeasureFormat format(icu::Locale::getEnglish(), UMEASFMT_WIDTH_WIDE, status);
  Check(status, "duration format");
  // Negative input counts as zero. 65 minutes split into 1 hour and 5 minutes.
  const std::int64_t hours = std::max<std::int64_t>(minutes, 0) / 60;
  const std::int64_t rest = std::max<std::int64_t>(minutes, 0) % 60;
  std::vector<icu::Measure> parts;
  if (hours > 0) parts.emplace_back(icu::Formattable(hours), icu::MeasureUnit::createHour(status), status);
  // A zero part is left out unless both are zero: 120 gives hours alone, and 0 still gives a
  // minutes part rather than an empty text.
  if (rest > 0 || hours == 0)
    parts.emplace_back(icu::Formattable(rest), icu::MeasureUnit::createMinute(status), status);
  Check(status, "duration");
  icu::UnicodeString text;
  icu::FieldPosition position;
  format.formatMeasures(parts.data(), int32_t(parts.size()), text, position, status);
  Check(status, "duration format");
  return ToUtf8(text);
}

std::string Culture::FormatGeneralDateTime(TimePoint utc) const {
  // Flooring drops fractions towards the earlier second even before 1970, where plain truncation
  // would round up: -0.5 s becomes -1 s.
  const auto seconds = std::chrono::floor<std::chrono::seconds>(utc).time_since_epoch().count();
  icu::UnicodeString text;
  _impl->generalDateTime->format(static_cast<UDate>(seconds) * 1000.0, text);
  return ToUtf8(text);
}

std::optional<Culture::TimePoint> Culture::ParseGeneralDateTime(std::string_view text) const {
  // A general date-time is a few dozen characters; anything far longer is not one.
  if (text.empty() || text.size() > 256) return std::nullopt;
  // Malformed UTF-8 turns into replacement characters here rather than raising an error. The
  // length limit above keeps the cast to int32_t in range.
  const icu::UnicodeString input =
      icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  if (input.isEmpty()) return std::nullopt;
  icu::ParsePosition position(0);
  const UDate date = _impl->generalDateTime->parse(input, position);
  // A failed parse returns date 0, which is also a valid instant, so success is judged by the
  // position: no error index, and every character consumed.
  if (position.getErrorIndex() >= 0 || position.getIndex() != input.length()) return std::nullopt;
  // Only the game's years: a date far out (the year 9999) reads as not a date rather
  // than overflowing a time point's nanosecond count.
  using namespace std::chrono;
  const double secondsSinceEpoch = std::floor(date / 1000.0);
  // The magnitude is tested first, because casting a huge double to an integer is undefined.
  // Writing the test as a negated "less than" also turns away NaN.
  if (!(std::fabs(secondsSinceEpoch) < 1e15) ||
      !IsWithinSupportedYears(sys_seconds(seconds(static_cast<std::int64_t>(secondsSinceEpoch)))))
    return std::nullopt;
  return TimePoint(seconds(static_cast<std::int64_t>(secondsSinceEpoch)));
}

std::chrono::weekday Culture::FirstDayOfWeek() const {
  return _impl->firstDayOfWeek;
}

std::string Culture::FormatDayRange(std::chrono::sys_days first, std::chrono::sys_days last) const {
  UErrorCode status = U_ZERO_ERROR;
  // Both ends are midnights in UTC and the formatter works in UTC, so neither day can slip to its
  // neighbour. The last day is part of the range.
  const icu::DateInterval interval(MillisecondsOf(first), MillisecondsOf(last));
  icu::UnicodeString text;
  icu::FieldPosition position;
  _impl->dayRange->format(&interval, text, position, status);
  Check(status, "day range");
  // ICU picks the range pattern itself, so the spaces are replaced in the finished text.
  PlainSpaces(text);
  // The thin spaces around a range's dash, which the game's font lacks.
  text.findAndReplace(icu::UnicodeString(static_cast<UChar>(0x2009)), icu::UnicodeString(u' '));
  return ToUtf8(text);
}

const std::string& Culture::MinusSign() const {
  return _impl->minusSign;
}

const std::string& Culture::DecimalSeparator() const {
  return _impl->decimalSeparator;
}

const std::string& Culture::ShownDecimalSeparator() const {
  return _impl->shownDecimalSeparator;
}

const std::string& Culture::InfinitySymbol() const {
  return _impl->infinity;
}

const std::string& Culture::NaNSymbol() const {
  return _impl->nan;
}

}  // namespace vornix
