/*
 * Checks that ReadLanguageTag finds language and script in POSIX and hyphenated locale names, and
 * that odd names do not turn into English.
 */
#include <gtest/gtest.h>

#include "platform/culture/LanguageTag.h"

namespace vornix {
namespace {

TEST(LanguageTag, ReadsLanguageAndScriptFromLocaleNames) {
  struct Case {
    const char* name;
    const char* language;
    const char* script;
  };
  // Where a Chinese name gives no script, the territory decides: zh_TW gives Hant, zh_CN Hans. A
  // script in the name wins over the territory, as in zh_Hans_HK. C and POSIX give empty fields
  // here, whereas Culture reads them as en_US.
  const Case cases[] = {
      {"pt_BR.UTF-8", "pt", "Latn"},
      {"uk_UA", "uk", "Cyrl"},
      {"zh", "zh", "Hans"},
      {"zh_CN", "zh", "Hans"},
      {"zh_SG", "zh", "Hans"},
      {"zh_TW", "zh", "Hant"},
      {"zh_HK", "zh", "Hant"},
      {"zh_MO", "zh", "Hant"},
      {"zh-Hant", "zh", "Hant"},
      {"zh_Hans_HK", "zh", "Hans"},
      {"zh_Hant_CN", "zh", "Hant"},
      {"ja_JP@calendar=japanese", "ja", "Jpan"},
      {"in_ID", "id", "Latn"},  // withdrawn codes read as their replacements
      {"iw_IL", "he", "Hebr"},
      {"C", "", ""},
      {"POSIX", "", ""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    const LanguageTag tag = ReadLanguageTag(c.name);
    EXPECT_EQ(tag.language, c.language) << c.name;
    EXPECT_EQ(tag.script, c.script) << c.name;
  }
}

TEST(LanguageTag, ToleratesNamesThatAreNoLocale) {
  for (const std::string& name : {std::string("!!!"), std::string(500, 'x'), std::string("12_34")}) {
    const LanguageTag tag = ReadLanguageTag(name);
    EXPECT_NE(tag.language, "en") << name;  // nothing is made up
  }
}

}  // namespace
}  // namespace vornix
