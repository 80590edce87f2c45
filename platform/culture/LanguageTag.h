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

// Reads "pt_BR", "zh-Hant", "zh_TW.UTF-8", "C" and the like; tolerates anything.
LanguageTag ReadLanguageTag(std::string_view localeName);

}  // namespace vornix
