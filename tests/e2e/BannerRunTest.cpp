// The real program asks a real HTTPS server for its banner when the script brings it
// back from the background four hours later, shows it and opens its link.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/e2e/ProgramRun.h"
#include "tests/support/https/HttpsTestServer.h"

namespace {

namespace fs = std::filesystem;

class BannerRun : public vornix::test::ProgramTest {
 protected:
  nlohmann::json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
  }
  const nlohmann::json* Child(const nlohmann::json& node, const std::string& name) {
    for (const auto& c : node["children"])
      if (c["name"] == name) return &c;
    return nullptr;
  }
};

TEST_F(BannerRun, TheScriptsResumeFetchesTheBannerAndDownloadOpensItsLink) {
  vornix::test::HttpsTestServer server;
  const std::string link = "https://promo.example/stardrift";
  server.Answer("/cross/", server.BaseUrl() + "/pics/stardrift.png|" + link);
  // A real PNG of 1200 x 600, made by the test's own picture writer.
  server.Answer("/pics/stardrift.png", vornix::test::BlackPng(1200, 600));
  const fs::path settings = dir / "cross.json";
  std::ofstream(settings) << nlohmann::json{{"crossPromotion",
                                             {{"baseUrl", server.BaseUrl()},
                                              {"caFile", server.CaFile().string()}}}}
                                 .dump();

  const fs::path shown = dir / "shown.json", after = dir / "after.json";
  const auto run = Vornix("--headless --language ja --settings " + settings.string(),
                          "frames 5\n"
                          "resume\n"          // the first return only notes the time
                          "frames 1500 10\n"  // four hours and ten minutes later
                          "pause\nresume\n"   // back from the background: a fetch
                          "frames 600\n"
                          "dump " +
                              shown.string() +
                              "\n"
                              "click CoverView/BG/Banner/Download\n"
                              "dump " +
                              after.string() + "\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;

  EXPECT_EQ(server.Requests(), (std::vector<std::string>{"/cross/?title=vornix&platform=android&lang=ja",
                                                         "/pics/stardrift.png"}));
  auto dump = ReadJson(shown);
  ASSERT_TRUE(dump.is_object());
  EXPECT_EQ(dump["state"]["isBannerView"], true);
  const nlohmann::json* bg = nullptr;
  for (const auto& root : dump["tree"]["roots"])
    if (root["name"] == "CoverView") bg = Child(root, "BG");
  ASSERT_TRUE(bg);
  const auto* banner = Child(*bg, "Banner");
  ASSERT_TRUE(banner);
  EXPECT_EQ((*banner)["size"], (nlohmann::json{1200, 600}));
  EXPECT_EQ(dump["services"]["http"].size(), 2u);
  EXPECT_TRUE(fs::exists(dir / "cache" / "stardrift.png"));

  auto later = ReadJson(after);
  EXPECT_EQ(later["state"]["isBannerView"], false);
  ASSERT_TRUE(later["services"].contains("url"));
  EXPECT_EQ(later["services"]["url"].back()["args"]["url"], link);
}

}  // namespace
