#pragma once

#include <string>
#include <string_view>

namespace vornix {

// A language as ICU reads a locale name, in lower-case language, title-case script
// and upper-case region. The script is filled in where the name leaves it out and
// the language or region implies it ("zh_TW" is Hant, "zh" is Hans), and a withdrawn
// language code reads as its replacement ("in_ID" is "id").
struct LanguageTag {
  std::string language;  // empty when the name names no language ICU knows the form of
  std::string script;
  std::string region;
};

// The locale name without its encoding and modifier ("de_DE.UTF-8@euro" is
// "de_DE"), with `separator` between its parts; empty when it names no language
// (empty, "C", "POSIX", or too long to be a name). Both readers start here.
inline std::string LocaleNameStem(std::string_view localeName, char separator) {
  const std::size_t cut = localeName.find_first_of(".@");
  if (cut != std::string_view::npos) localeName = localeName.substr(0, cut);
  if (localeName.empty() || localeName.size() > 64 || localeName == "C" || localeName == "POSIX") return {};
  std::string name(localeName);
  for (char& c : name)
    if (c == '_' || c == '-') c = separator;
  return name;
}

// Reads "pt_BR", "zh-Hant", "zh_TW.UTF-8", "C" and the like; tolerates anything.
LanguageTag ReadLanguageTag(std::string_view localeName);

}  // namespace vornix
