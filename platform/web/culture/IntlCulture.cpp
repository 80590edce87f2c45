// The culture in the browser: the browser's Intl stands in for ICU (it is ICU
// underneath), asked for the same skeletons the desktop asks ICU for.
#include <emscripten.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/clock/Clock.h"
#include "platform/culture/Culture.h"
#include "platform/culture/LocaleName.h"

// Every function takes the locale as a BCP 47 tag and returns a string made with
// malloc (the caller frees it). Formatters are made once per tag and kept.
// clang-format off
EM_JS(char*, vornix_intl_call, (const char* op, const char* tag, const char* argument), {
  var intl = Module.vornixIntl || (Module.vornixIntl = { cache: {} });
  var returned = function(text) {
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
  };
  var spaces = new RegExp("[" + String.fromCharCode(0x202f, 0xa0) + "]", "g");
  var plain = function(text) { return text.replace(spaces, " "); };
  var readDigits = function(culture, text, at) {
    // Reads at most seven digits from position at, each either the culture's own or 0-9, and
    // answers the number with the position after it: "07/" gives value 7 and end 2. No digit at
    // all gives null, which callers can tell from a written zero.
    var value = "";
    while (at < text.length && value.length < 7) {
      var d = culture.digits.indexOf(text[at]);
      if (d < 0) d = '0123456789'.indexOf(text[at]);
      if (d < 0) break;
      value += d;
      ++at;
    }
    return value.length ? { value: Number(value), end: at } : null;
  };
  var cultureOf = function(tag) {
    // The key is the tag as asked for, not the locale it falls back to. An entry is stored only
    // when the culture is complete, so a formatter that throws halfway leaves nothing half-made
    // behind.
    var found = intl.cache[tag];
    if (found) return found;
    var locale = tag;
    try { new Intl.NumberFormat(locale); } catch (e) { locale = 'en-US'; }
    // Numbers on screen in the digits 0-9, whatever digits the culture writes by default.
    var numbers = new Intl.NumberFormat(locale, { maximumFractionDigits: 0, useGrouping: 'always', numberingSystem: 'latn' });
    // The decimal separator that goes with the digits 0-9 can differ from the one that goes with
    // the culture's own digits, so it is read from a formatter of its own.
    var shown = new Intl.NumberFormat(locale, { numberingSystem: 'latn' }).formatToParts(1.5);
    // Times arrive as UTC and are written as UTC; without this the browser would shift them by its
    // own time zone, and parse, which builds UTC dates, would not match format.
    var utc = { timeZone: 'UTC' };
    var date = new Intl.DateTimeFormat(locale, Object.assign({ year: 'numeric', month: 'numeric', day: 'numeric' }, utc));
    var time = new Intl.DateTimeFormat(locale, Object.assign({ hour: 'numeric', minute: 'numeric', second: 'numeric' }, utc));
    var symbols = new Intl.NumberFormat(locale).formatToParts(-1.5);
    var symbol = function(type) {
      for (var i = 0; i < symbols.length; ++i) if (symbols[i].type === type) return symbols[i].value;
      return "";
    };
    // The minus sign with the marks written before it (ICU's symbol holds them too).
    var minus = "";
    for (var m = 0; m < symbols.length && symbols[m].type !== 'integer'; ++m) minus += symbols[m].value;
    var digits = new Intl.NumberFormat(locale, { useGrouping: false });
    var days = new Intl.DateTimeFormat(locale, Object.assign({ year: 'numeric', month: 'short', day: 'numeric', numberingSystem: 'latn' }, utc));
    var week = null;
    try { var about = new Intl.Locale(locale); week = about.getWeekInfo ? about.getWeekInfo() : about.weekInfo; } catch (e) {}
    // 15 June 2000 at 13:00, since months count from 0. The hour is past noon, so a 12-hour
    // culture writes its afternoon marker.
    var reference = Date.UTC(2000, 5, 15, 13, 0, 0);
    var culture = {
      numbers: numbers, date: date, time: time, days: days,
      // Intl counts Monday as 1 and Sunday as 7; without week data, Monday.
      firstDay: week && week.firstDay ? week.firstDay % 7 : 1,
      minus: minus, decimal: symbol('decimal'),
      shownDecimal: shown.filter(function(p) { return p.type === 'decimal'; }).map(function(p) { return p.value; }).join(""),
      infinity: new Intl.NumberFormat(locale).format(Infinity), nan: new Intl.NumberFormat(locale).format(NaN),
      digits: [0, 1, 2, 3, 4, 5, 6, 7, 8, 9].map(function(d) { return digits.format(d); }),
      hourCycle: time.resolvedOptions().hourCycle || 'h23',
      // A calendar that counts years from another start (the Buddhist one) is read
      // back with the same shift.
      yearShift: 0,
      periods: [],
      template: null
    };
    // The culture object has to exist before this, because readDigits looks up its digits. A
    // Buddhist calendar writes 2543 for the year 2000, so the shift is 543; a date with no numeric
    // year leaves it at 0.
    var year = date.formatToParts(reference).filter(function(p) { return p.type === 'year'; });
    var yearDigits = year.length ? readDigits(culture, year[0].value, 0) : null;
    culture.yearShift = yearDigits ? yearDigits.value - 2000 : 0;
    culture.format = function(ms) { return plain(date.format(ms) + ' ' + time.format(ms)); };
    var am = time.formatToParts(Date.UTC(2000, 5, 15, 1)), pm = time.formatToParts(reference);
    [am, pm].forEach(function(parts, index) {
      parts.forEach(function(p) { if (p.type === 'dayPeriod') culture.periods.push({ text: plain(p.value), pm: index === 1 }); });
    });
    // The template has to be joined just as format joins its text, date, one space, time, with the
    // same spaces made plain, or parse would refuse what format writes.
    culture.template = date.formatToParts(reference).concat([{ type: 'literal', value: ' ' }], time.formatToParts(reference))
      .map(function(p) { return { type: p.type, value: plain(p.value) }; });
    intl.cache[tag] = culture;
    return culture;
  };
  // Strict: every literal as written, numbers in the culture's digits, nothing
  // left over, a real date and time, and the text is exactly what format writes.
  var parse = function(culture, text) {
    // The place reached in the text is kept in at while the template is walked. In American
    // English "6/15/2000 1:00:00 PM" fills month 6, day 15, year 2000 and hour 1 with pm true.
    // Each refusal answers the empty string.
    var at = 0, fields = {}, pm = null;
    for (var i = 0; i < culture.template.length; ++i) {
      var part = culture.template[i];
      if (part.type === 'literal') {
        if (text.substr(at, part.value.length) !== part.value) return "";
        at += part.value.length;
      } else if (part.type === 'dayPeriod') {
        var matched = null;
        culture.periods.forEach(function(p) {
          // The longest marker that fits wins, so one that is the start of another does not cut it
          // short and leave characters over.
          if (text.substr(at, p.text.length) === p.text && (!matched || p.text.length > matched.text.length)) matched = p;
        });
        if (!matched) return "";
        pm = matched.pm;
        at += matched.text.length;
      } else if (['year', 'month', 'day', 'hour', 'minute', 'second'].indexOf(part.type) >= 0) {
        var number = readDigits(culture, text, at);
        if (!number) return "";
        fields[part.type] = number.value;
        at = number.end;
      } else {
        return "";
      }
    }
    if (at !== text.length) return "";
    var hour = fields.hour;
    // In h12 the hour 12 stands for 0, so 12 AM becomes 0, 12 PM becomes 12 and 1 PM becomes 13.
    // h11 counts from 0 already, and h24 writes midnight as 24.
    if (culture.hourCycle === 'h12') hour = (hour % 12) + (pm ? 12 : 0);
    else if (culture.hourCycle === 'h11') hour = hour + (pm ? 12 : 0);
    else if (culture.hourCycle === 'h24') hour = hour % 24;
    var year = fields.year - culture.yearShift;
    // Written as a negated whole so that a field the template never filled fails too: a comparison
    // with undefined or NaN is false.
    if (!(fields.month >= 1 && fields.month <= 12 && fields.day >= 1 && fields.day <= 31 && hour >= 0 && hour <= 23 &&
          fields.minute <= 59 && fields.second <= 59 && year >= 1 && year <= 275000)) return "";
    // Date.UTC would read the years 0 to 99 as 1900 to 1999; setUTCFullYear takes them as they
    // are.
    var when = new Date(0);
    when.setUTCFullYear(year, fields.month - 1, fields.day);
    when.setUTCHours(hour, fields.minute, fields.second, 0);
    var ms = when.getTime();
    // A day the month lacks rolls over, 31 April to 1 May, and the changed day gives it away.
    // Formatting again refuses other spellings, such as 06 where the culture writes 6.
    if (!isFinite(ms) || when.getUTCDate() !== fields.day || culture.format(ms) !== text) return "";
    return String(ms / 1000);
  };
  // Play time in English words, as every text of the game: "1 hour, 5 minutes".
  var playTime = function(minutes) {
    var english = intl.english || (intl.english = {
      hour: new Intl.NumberFormat('en', { style: 'unit', unit: 'hour', unitDisplay: 'long' }),
      minute: new Intl.NumberFormat('en', { style: 'unit', unit: 'minute', unitDisplay: 'long' }),
      list: new Intl.ListFormat('en', { type: 'unit', style: 'long' })
    });
    // Whole numbers past 2^53 stay exact as BigInt (written without the 0n literal,
    // which emscripten's optimiser does not read).
    var zero = BigInt(0), sixty = BigInt(60);
    // Below zero counts as zero. 65 gives "1 hour, 5 minutes", 120 gives "2 hours" with no
    // minutes, and 0 still gives "0 minutes" rather than an empty list.
    var total = BigInt(minutes) > zero ? BigInt(minutes) : zero;
    var hours = total / sixty, rest = total % sixty, parts = [];
    if (hours > zero) parts.push(english.hour.format(hours));
    if (rest > zero || hours === zero) parts.push(english.minute.format(rest));
    return english.list.format(parts);
  };
  var name = UTF8ToString(op), culture = cultureOf(UTF8ToString(tag)), value = UTF8ToString(argument);
  switch (name) {
    // BigInt keeps the whole 64-bit range exact, where Number would round past 2^53.
    case 'n0': return returned(culture.numbers.format(BigInt(value)));
    case 'format': return returned(culture.format(Number(value) * 1000));
    case 'parse': return returned(parse(culture, value));
    case 'minus': return returned(culture.minus);
    case 'decimal': return returned(culture.decimal);
    case 'shown decimal': return returned(culture.shownDecimal);
    case 'play time': return returned(playTime(value));
    case 'first day': return returned(String(culture.firstDay));
    case 'day range': {
      // "first,last" in days since 1970; the range's thin spaces as plain ones.
      var ends = value.split(',').map(function(d) { return Number(d) * 86400000; });
      return returned(plain(culture.days.formatRange(ends[0], ends[1])).split(String.fromCharCode(0x2009)).join(' '));
    }
    case 'infinity': return returned(culture.infinity);
    case 'nan': return returned(culture.nan);
  }
  return returned("");
});
// clang-format on

namespace vornix {
namespace {

// Runs one operation of vornix_intl_call and copies its answer; the unique_ptr frees the malloc'd
// text even if that copy throws. A null answer reads as empty.
std::string Intl(const std::string& tag, const char* op, const std::string& argument = {}) {
  std::unique_ptr<char, decltype(&std::free)> text(vornix_intl_call(op, tag.c_str(), argument.c_str()),
                                                   &std::free);
  return text ? std::string(text.get()) : std::string();
}

}  // namespace

struct Culture::Impl {
  std::string name;
  std::string tag;  // the name as Intl reads it: "de-DE"
  std::string minusSign;
  std::string decimalSeparator;
  std::string shownDecimalSeparator;
  std::string infinity;
  std::string nan;
};

Culture::Culture(std::string_view localeName) : _impl(std::make_unique<Impl>()) {
  Impl& impl = *_impl;
  impl.name = NormaliseLocaleName(localeName);
  impl.tag = impl.name;
  for (char& c : impl.tag)
    if (c == '_') c = '-';
  impl.minusSign = Intl(impl.tag, "minus");
  impl.decimalSeparator = Intl(impl.tag, "decimal");
  impl.shownDecimalSeparator = Intl(impl.tag, "shown decimal");
  impl.infinity = Intl(impl.tag, "infinity");
  impl.nan = Intl(impl.tag, "nan");
}

// These are defaulted here, where Impl is complete, as its deletion needs. A moved-from Culture
// has no Impl left, so it may only be destroyed or assigned to.
Culture::~Culture() = default;
Culture::Culture(Culture&&) noexcept = default;
Culture& Culture::operator=(Culture&&) noexcept = default;

const std::string& Culture::Name() const {
  return _impl->name;
}

std::string Culture::FormatN0(std::int64_t value) const {
  return Intl(_impl->tag, "n0", std::to_string(value));
}

std::string Culture::FormatPlayTime(std::int64_t minutes) const {
  return Intl(_impl->tag, "play time", std::to_string(minutes));
}

std::string Culture::FormatGeneralDateTime(TimePoint utc) const {
  // floor goes to the earlier second before 1970 as well: half a second before the epoch gives -1,
  // where a plain cast would give 0.
  const auto seconds = std::chrono::floor<std::chrono::seconds>(utc).time_since_epoch().count();
  return Intl(_impl->tag, "format", std::to_string(seconds));
}

std::chrono::weekday Culture::FirstDayOfWeek() const {
  // Sunday is 0, as in std::chrono.
  const std::string day = Intl(_impl->tag, "first day");
  // Only a single digit from 0 to 6 is taken; other text, the empty one included, means Monday, so
  // weekday gets a value in range.
  return std::chrono::weekday(day.size() == 1 && day[0] >= '0' && day[0] <= '6' ? unsigned(day[0] - '0')
                                                                                : 1u);
}

std::string Culture::FormatDayRange(std::chrono::sys_days first, std::chrono::sys_days last) const {
  return Intl(_impl->tag, "day range",
              std::to_string(first.time_since_epoch().count()) + "," +
                  std::to_string(last.time_since_epoch().count()));
}

// Reads back only text that FormatGeneralDateTime would write for the same culture; the answer is
// in whole seconds. A NUL inside is refused because the text crosses as a C string and would be
// cut there, leaving the rest unread.
std::optional<Culture::TimePoint> Culture::ParseGeneralDateTime(std::string_view text) const {
  // A general date-time is a few dozen characters; anything far longer is not one.
  if (text.empty() || text.size() > 256 || text.find('\0') != std::string_view::npos) return std::nullopt;
  const std::string seconds = Intl(_impl->tag, "parse", std::string(text));
  if (seconds.empty()) return std::nullopt;
  char* end = nullptr;
  const long long count = std::strtoll(seconds.c_str(), &end, 10);
  if (!end || *end != '\0') return std::nullopt;
  using namespace std::chrono;
  const sys_seconds when{std::chrono::seconds(count)};
  // Checked in whole seconds, before the conversion to TimePoint: the browser side lets years up
  // to 275000 through, and a finer tick reaches less far.
  if (!IsWithinSupportedYears(when)) return std::nullopt;
  return TimePoint(when);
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
