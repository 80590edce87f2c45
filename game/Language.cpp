/*
 * Turns a locale name, given as an option or else taken from the system, into a language tag and
 * the tag into one short code.
 */
#include "game/Language.h"

#include <array>
#include <string_view>

#include "game/Game.h"
#include "platform/culture/Culture.h"

namespace vornix {
namespace {

// Codes returned unchanged. "zh" is not among them because its result depends on the script.
constexpr std::array<std::string_view, 13> kOwnCodes{"ar", "de", "es", "fr", "id", "it", "ja",
                                                     "ko", "pt", "ru", "th", "tr", "vi"};

}  // namespace

std::string LanguageCode(const LanguageTag& tag) {
  if (tag.language == "zh") return tag.script == "Hant" ? "tw" : "zh";
  for (std::string_view code : kOwnCodes)
    if (tag.language == code) return std::string(code);
  return "en";
}

std::string SystemLanguageName(const std::string& languageOption) {
  return languageOption.empty() ? Culture::SystemLocaleName() : languageOption;
}

// Read from the platform at every call; nothing is kept.
std::string Game::Language() const {
  return LanguageCode(ReadLanguageTag(SystemLanguageName(_services.language)));
}

}  // namespace vornix
