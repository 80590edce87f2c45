/*
 * Reduces a language tag to one of a fixed set of short codes and picks the locale name to start
 * from.
 */
#include "services/banner/Language.h"

#include <array>
#include <string_view>

#include "platform/culture/Culture.h"

namespace vornix {
namespace {

constexpr std::array<std::string_view, 13> kOwnCodes{"ar", "de", "es", "fr", "id", "it", "ja",
                                                     "ko", "pt", "ru", "th", "tr", "vi"};

}  // namespace

std::string LanguageCode(const LanguageTag& tag) {
  // Chinese is told apart by script: "Hant" gives "tw", while another script or none gives "zh".
  if (tag.language == "zh") return tag.script == "Hant" ? "tw" : "zh";
  for (std::string_view code : kOwnCodes)
    if (tag.language == code) return std::string(code);
  // A language outside the list falls back to English.
  return "en";
}

std::string SystemLanguageName(const std::string& languageOption) {
  return languageOption.empty() ? Culture::SystemLocaleName() : languageOption;
}

}  // namespace vornix
