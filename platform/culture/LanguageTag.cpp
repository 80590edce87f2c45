#include "platform/culture/LanguageTag.h"

#include <unicode/locid.h>

namespace vornix {

LanguageTag ReadLanguageTag(std::string_view localeName) {
  const std::size_t cut = localeName.find_first_of(".@");
  if (cut != std::string_view::npos) localeName = localeName.substr(0, cut);
  // A locale name is a few letters; a long one is no name at all.
  if (localeName.empty() || localeName.size() > 64 || localeName == "C" || localeName == "POSIX") return {};
  std::string name(localeName);
  for (char& c : name)
    if (c == '-') c = '_';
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
