#pragma once
// The short language code the cross-promotion endpoint is asked in (`Game::Language`).
#include <string>

#include "platform/culture/LanguageTag.h"

namespace vornix {

// "ar", "de", "es", "fr", "id", "it", "ja", "ko", "pt", "ru", "th", "tr", "vi";
// Chinese is "tw" in the traditional script (also from TW, HK and MO) and "zh"
// otherwise; everything else, and a language that cannot be named, is "en".
std::string LanguageCode(const LanguageTag& tag);

// The locale name to read the system language from: `languageOption` when given,
// else the POSIX locale variables.
std::string SystemLanguageName(const std::string& languageOption);

}  // namespace vornix
