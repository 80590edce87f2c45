#include "platform/culture/LanguageTag.h"

#include <unicode/locid.h>

namespace vornix {

LanguageTag ReadLanguageTag(std::string_view localeName) {
  const std::string name = LocaleNameStem(localeName, '_');
  if (name.empty()) return {};
  // Canonical form, so withdrawn codes read as the language they stand for: "in" is
  // Indonesian ("id"), "iw" Hebrew ("he").
  icu::Locale locale = icu::Locale::createCanonical(name.c_str());
  if (locale.isBogus()) return {};
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale likely = locale;
  likely.addLikelySubtags(status);
  if (U_FAILURE(status)) likely = locale;
  return {likely.getLanguage(), likely.getScript(), likely.getCountry()};
}

}  // namespace vornix
