/*
 * Checks the path from a locale name to a language code: SystemLanguageName picks the name,
 * ReadLanguageTag splits it and LanguageCode maps it, with "en" for what it doesn't cover.
 */
#include <gtest/gtest.h>

#include "game/Language.h"

namespace vornix {
namespace {

TEST(Language, TurnsTheSystemLanguageIntoTheEndpointsCode) {
  struct Case {
    const char* locale;
    const char* code;
  };
  // For Chinese a script beats the region: zh_Hant_CN gives tw and zh_Hans_HK gives zh. Without a
  // script, TW, HK and MO give tw.
  const Case cases[] = {
      {"pt_BR.UTF-8", "pt"},
      {"pt_PT", "pt"},
      {"uk_UA.UTF-8", "en"},
      {"zh_TW", "tw"},
      {"zh_HK", "tw"},
      {"zh_MO", "tw"},
      {"zh-Hant", "tw"},
      {"zh_Hant_CN", "tw"},
      {"zh", "zh"},
      {"zh_CN", "zh"},
      {"zh_SG", "zh"},
      {"zh_Hans_HK", "zh"},
      {"ar_EG", "ar"},
      {"de_AT", "de"},
      {"es_MX", "es"},
      {"fr_CA", "fr"},
      {"id_ID", "id"},
      {"it", "it"},
      {"ja_JP", "ja"},
      {"ko_KR", "ko"},
      {"ru_RU", "ru"},
      {"th_TH", "th"},
      {"tr_TR", "tr"},
      {"vi_VN", "vi"},
      {"en_GB", "en"},
      {"nl_NL", "en"},
      {"pl_PL", "en"},
      {"he_IL", "en"},
      {"C", "en"},
      {"POSIX", "en"},
      {"", "en"},
      {"xx_YY", "en"},
      {"!!", "en"},
  };
  for (const auto& c : cases) EXPECT_EQ(LanguageCode(ReadLanguageTag(c.locale)), c.code) << c.locale;
}

TEST(Language, TheOptionWinsOverTheLocaleVariables) {
  const char* saved = std::getenv("LC_ALL");
  // Copied, since setenv may invalidate the pointer getenv returned.
  const std::string keep = saved ? saved : "";
  setenv("LC_ALL", "pt_BR.UTF-8", 1);
  EXPECT_EQ(LanguageCode(ReadLanguageTag(SystemLanguageName(""))), "pt");
  EXPECT_EQ(LanguageCode(ReadLanguageTag(SystemLanguageName("ja"))), "ja");
  // A variable that was unset must be unset again, not left empty.
  if (saved)
    setenv("LC_ALL", keep.c_str(), 1);
  else
    unsetenv("LC_ALL");
}

}  // namespace
}  // namespace vornix
