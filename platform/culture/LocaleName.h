#pragma once
// Locale names as the culture reads them, whichever library formats the texts.
#include <string>
#include <string_view>

namespace vornix {

inline constexpr std::string_view kDefaultLocale = "en_US";

// "de_DE.UTF-8@euro" -> "de_DE", "de-DE" -> "de_DE"; empty, C and POSIX -> en_US.
std::string NormaliseLocaleName(std::string_view name);

}  // namespace vornix
