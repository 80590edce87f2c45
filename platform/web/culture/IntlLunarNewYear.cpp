// The lunar new year in the browser: the day in late January or February that the
// browser's Intl Chinese calendar writes as the first day of its first month.
#include <emscripten.h>

#include "platform/culture/LunarNewYear.h"

// clang-format off
// Returns month * 100 + day of the new year in `year`, or 0 when none is found.
EM_JS(int, vornix_lunar_new_year, (int year), {
  var format;
  try {
    format = new Intl.DateTimeFormat('en-u-ca-chinese', { timeZone: 'UTC', month: 'numeric', day: 'numeric' });
  } catch (e) {
    return 0;
  }
  for (var offset = 0; offset < 45; ++offset) {
    var when = new Date(Date.UTC(year, 0, 15 + offset));
    var parts = format.formatToParts(when);
    var month = "", day = "";
    for (var i = 0; i < parts.length; ++i) {
      if (parts[i].type === 'month') month = parts[i].value;
      if (parts[i].type === 'day') day = parts[i].value;
    }
    if (month === '1' && day === '1') return (when.getUTCMonth() + 1) * 100 + when.getUTCDate();
  }
  return 0;
});
// clang-format on

namespace vornix {

std::optional<GregorianDay> LunarNewYear(int gregorianYear) {
  const int found = vornix_lunar_new_year(gregorianYear);
  if (found == 0) return std::nullopt;
  return GregorianDay{gregorianYear, found / 100, found % 100};
}

}  // namespace vornix
