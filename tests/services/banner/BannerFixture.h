#pragma once
// The game launched again and again on one data folder, asking a real HTTPS server on
// 127.0.0.1 for its cross-promotion banner. Frames run with a short real pause each,
// so the server is answering while the game goes on.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "game/Game.h"
#include "game/SecurityPlayerPrefs.h"
#include "platform/clock/ManualClock.h"
#include "platform/engine/BackgroundWork.h"
#include "platform/http/HttpClient.h"
#include "platform/sdl/SdlPictureCodec.h"
#include "platform/url/AllowListUrlOpener.h"
#include "tests/support/GameHarness.h"
#include "tests/support/https/HttpsTestServer.h"

namespace vornix::test {

namespace fs = std::filesystem;

inline std::string PictureBytes(int w, int h, bool png) {
  DecodedPicture p{w, h, std::vector<std::uint8_t>(std::size_t(w) * std::size_t(h) * 4)};
  for (std::size_t i = 0; i < p.rgba.size(); i += 4) {
    p.rgba[i] = std::uint8_t(40 + (i / 4) % 160);
    p.rgba[i + 1] = 120;
    p.rgba[i + 2] = 200;
    p.rgba[i + 3] = 255;
  }
  SdlPictureCodec codec;
  const auto bytes = png ? codec.EncodePng(p) : codec.EncodeJpeg(p);
  return {bytes.begin(), bytes.end()};
}

inline bool HasPngSignature(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  char head[8] = {};
  in.read(head, 8);
  return std::string(head, 8) == std::string("\x89PNG\r\n\x1a\n", 8);
}
inline bool HasJpegSignature(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  char head[3] = {};
  in.read(head, 3);
  return std::string(head, 3) == "\xff\xd8\xff";
}

class BannerFixture : public ::testing::Test {
 public:
  static constexpr const char* kLink = "https://promo.example/game";
  // A picture's address on the test server.
  std::string Pic(const std::string& name) const { return server.BaseUrl() + "/pics/" + name; }

 protected:
  BannerFixture() {
    settingsFile = data.parent_path() / (data.filename().string() + "-settings.json");
    std::ofstream(settingsFile) << nlohmann::json{
        {"crossPromotion",
         {{"baseUrl", server.BaseUrl()},
          {"caFile", server.CaFile().string()},
          {"connectTimeoutSeconds", 0.8},
          {"timeoutSeconds", 1.5}}}}.dump();
  }
  ~BannerFixture() override {
    h.reset();
    fs::remove_all(data);
    fs::remove(settingsFile);
  }

  // The endpoint answers with this picture address and link.
  void Promote(const std::string& imageUrl, const std::string& link = kLink) {
    server.Answer("/cross/", imageUrl + "|" + link);
  }
  // The endpoint promotes "banner.png", a 300 × 200 PNG, with `link`.
  void PromoteBanner(const std::string& link = kLink) {
    Promote(Pic("banner.png"), link);
    server.Answer("/pics/banner.png", PictureBytes(300, 200, true));
  }
  // The first launch, then the second, which fetches; returns once its fetch is over.
  void LaunchTwice() {
    Launch();
    Launch();
    Settle();
  }
  // One launch of the game; the previous one is closed first, as a player would.
  void Launch(LaunchOptions options = {}) {
    h.reset();
    options.dataDir = data.string();
    options.settings = settingsFile.string();
    if (!options.device) options.device = Screen{640, 1136, 326, SafeArea{0, 0, 640, 1136}};
    h = std::make_unique<GameHarness>(options, nullptr, [this](SessionConfig& config) {
      config.pictureCodec = codec ? codec : std::make_shared<SdlPictureCodec>();
      config.urlOpener = std::make_shared<AllowListUrlOpener>([this](const std::string& url) {
        opened.push_back(url);
        return true;
      });
    });
    h->Frames(1);  // the start hook
  }

  // Runs frames until no request or decode has been under way for a few frames;
  // returns how many frames ran.
  int Settle() {
    int frames = 0, idle = 0;
    while (idle < 5 && frames < 20000) {
      h->Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      ++frames;
      const bool isBusy = h->session().http().Running() > 0 || h->session().backgroundWork().Pending() > 0;
      idle = isBusy ? 0 : idle + 1;
    }
    return frames;
  }

  void ReturnFromBackground() {
    h->world().SendPause(true);
    h->world().SendPause(false);
  }
  void Later(std::chrono::seconds span) { h->session().manualClock()->Advance(span); }

  Game& game() { return h->game(); }
  bool Shown() { return h->Find("CoverView/BG/Banner") != nullptr; }
  std::string StoredBanner() { return h->prefs().GetString("banner", ""); }
  int InfoRequests() const { return server.RequestsFor("/cross/"); }
  fs::path CacheDir() const { return data / "cache"; }
  std::set<std::string> CachedFiles() const {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(CacheDir(), ec)) names.insert(e.path().filename().string());
    return names;
  }
  // Every file under the data folder but the cache.
  std::set<std::string> FilesOutsideCache() const {
    std::set<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(data)) {
      const auto rel = fs::relative(e.path(), data).string();
      if (rel.rfind("cache", 0) != 0) files.insert(rel);
    }
    return files;
  }

  HttpsTestServer server;
  fs::path data = TempDataDir();
  fs::path settingsFile;
  std::vector<std::string> opened;      // what the allow-list let through
  std::shared_ptr<PictureCodec> codec;  // the next launches' codec; none: SDL_image's
  std::unique_ptr<GameHarness> h;
};

}  // namespace vornix::test
