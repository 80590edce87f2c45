/*
 * Checks how the cross promotion section of the settings file becomes a settings struct and a list
 * of problems. Read wraps a bare section under the key the reader looks up, so a test spells out
 * only the entries it needs. The struct and the list are judged together: accepted input leaves
 * the list empty, while a wrong entry adds one text that names it and leaves the default in force.
 * Times are given in seconds and compared in milliseconds.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "services/banner/CrossPromotionSettings.h"

namespace vornix {
namespace {

using nlohmann::json;

CrossPromotionSettings Read(const json& section, std::vector<std::string>& problems) {
  return ReadCrossPromotionSettings(json{{"crossPromotion", section}}, problems);
}

TEST(CrossPromotionSettings, TheShippedFileAsksNothingAndKeepsTheSafeLimits) {
  // If the file can't be opened, json::parse gets no input and throws, so the test can't pass
  // without the real file.
  std::ifstream in(std::string(VORNIX_SOURCE_DIR) + "/assets/settings.json");
  std::vector<std::string> problems;
  const auto settings = ReadCrossPromotionSettings(json::parse(in), problems);
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(settings.baseUrl, "");
  EXPECT_EQ(settings.http.caFile, "");
  EXPECT_EQ(settings.http.maxRedirects, 3);
  EXPECT_EQ(settings.http.connectTimeoutMs, 5000);
  EXPECT_EQ(settings.http.totalTimeoutMs, 10000);
}

TEST(CrossPromotionSettings, ReadsEveryEntry) {
  std::vector<std::string> problems;
  const auto s = Read({{"baseUrl", "https://promo.example:8443/api/"},
                       {"caFile", "/etc/ca.pem"},
                       {"connectTimeoutSeconds", 0.5},
                       {"timeoutSeconds", 2},
                       {"maxRedirects", 1},
                       {"maxBodyBytes", 1000},
                       {"maxPictureBytes", 2048},
                       {"maxPicturePixels", 100}},
                      problems);
  EXPECT_TRUE(problems.empty());
  // The slash at the end is dropped; the port and the path stay.
  EXPECT_EQ(s.baseUrl, "https://promo.example:8443/api");
  EXPECT_EQ(s.http.caFile, "/etc/ca.pem");
  EXPECT_EQ(s.http.connectTimeoutMs, 500);
  EXPECT_EQ(s.http.totalTimeoutMs, 2000);
  EXPECT_EQ(s.http.maxRedirects, 1);
  EXPECT_EQ(s.http.maxBodyBytes, 1000u);
  EXPECT_EQ(s.http.maxPictureBytes, 2048u);
  EXPECT_EQ(s.maxPicturePixels, 100);
}

TEST(CrossPromotionSettings, AWrongEntryKeepsItsDefaultAndIsNamed) {
  const CrossPromotionSettings defaults;
  struct Case {
    json section;
    const char* named;
  };
  // Each row holds a single wrong entry, so exactly one problem is due. For maxRedirects both
  // sides of the range are tried: 4 and -1 are refused, while 1 and 3 pass in the tests above.
  const Case cases[] = {
      {{{"baseUrl", "http://promo.example"}}, "baseUrl"},
      {{{"baseUrl", "https://"}}, "baseUrl"},
      {{{"baseUrl", "https://promo.example/?x=1"}}, "baseUrl"},
      {{{"baseUrl", "file:///etc"}}, "baseUrl"},
      {{{"baseUrl", 42}}, "baseUrl"},
      {{{"caFile", true}}, "caFile"},
      {{{"maxRedirects", 4}}, "maxRedirects"},
      {{{"maxRedirects", -1}}, "maxRedirects"},
      {{{"timeoutSeconds", 0}}, "timeoutSeconds"},
      {{{"connectTimeoutSeconds", "5"}}, "connectTimeoutSeconds"},
      {{{"maxBodyBytes", 1e12}}, "maxBodyBytes"},
      {{{"maxPicturePixels", 0}}, "maxPicturePixels"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> problems;
    const auto s = Read(c.section, problems);
    // Fatal on purpose, because problems[0] below needs an element.
    ASSERT_EQ(problems.size(), 1u) << c.section;
    EXPECT_NE(problems[0].find(c.named), std::string::npos) << problems[0];
    EXPECT_EQ(s.baseUrl, "");
    EXPECT_EQ(s.http.maxRedirects, defaults.http.maxRedirects);
    EXPECT_EQ(s.http.totalTimeoutMs, defaults.http.totalTimeoutMs);
    EXPECT_EQ(s.http.maxBodyBytes, defaults.http.maxBodyBytes);
    EXPECT_EQ(s.maxPicturePixels, defaults.maxPicturePixels);
  }
}

TEST(CrossPromotionSettings, AMissingSectionIsTheDefault) {
  std::vector<std::string> problems;
  EXPECT_EQ(ReadCrossPromotionSettings(json::object(), problems).baseUrl, "");
  EXPECT_TRUE(problems.empty());
  // A string in place of the section object. The list was still empty after the first read, so its
  // one entry comes from this call.
  Read("https://not-an-object", problems);
  EXPECT_EQ(problems.size(), 1u);
}

}  // namespace
}  // namespace vornix
