/*
 * Reduces locale names to the underscore form and finds the system's name in the environment,
 * passing it through the same reduction.
 */
#include "platform/culture/LocaleName.h"

#include <cstdlib>

#include "platform/culture/Culture.h"

namespace vornix {

std::string NormaliseLocaleName(std::string_view name) {
  const std::size_t cut = name.find_first_of(".@");
  if (cut != std::string_view::npos) name = name.substr(0, cut);
  if (name.empty() || name == "C" || name == "POSIX") return std::string(kDefaultLocale);
  std::string normal(name);
  for (char& c : normal)
    if (c == '-') c = '_';
  return normal;
}

std::string Culture::SystemLocaleName() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    // An empty variable counts as unset and the search goes on, but "C" ends it and gives the
    // default locale.
    if (value && *value) return NormaliseLocaleName(value);
  }
  return std::string(kDefaultLocale);
}

}  // namespace vornix
