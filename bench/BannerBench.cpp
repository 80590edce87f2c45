// What the frames cost while the cross-promotion banner fetches a picture at the pixel
// cap (2048 x 2048), decodes it and caches it, and on the next start decodes the cached
// copy: the whole game runs headless against an HTTPS server on 127.0.0.1, every frame
// is drawn offscreen, and the longest frame of each run is printed. For comparison, the
// same decodes on the calling thread, as they ran inside a frame before.
//   banner_bench [RUNS]
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <thread>

#include "app/Session.h"
#include "game/Game.h"
#include "platform/sdl/SdlPictureCodec.h"
#include "platform/sdl/SdlRenderer.h"
#include "tests/support/https/HttpsTestServer.h"

namespace {

namespace fs = std::filesystem;
using FrameClock = std::chrono::steady_clock;

double Ms(FrameClock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

struct RunFigures {
  double longestMs = 0;      // a whole frame: the game's step and its drawing
  double longestStepMs = 0;  // the game's step alone
  double shownFrameMs = 0;   // the frame that first drew the popup
  int frames = 0;
  bool shown = false;
};

// One start of the game; frames run (each drawn) until the banner shows or `seconds` pass.
RunFigures Launch(const fs::path& data, const fs::path& settings, bool waitForBanner, int seconds = 10) {
  vornix::SessionConfig config;
  config.launch.headless = true;
  config.launch.device = vornix::Screen{};
  config.launch.seed = 1;
  config.launch.now = "2026-12-31T10:00:00Z";
  config.launch.dataDir = data.string();
  config.launch.settings = settings.string();
  config.resourceDir = VORNIX_RESOURCE_DIR;
  auto renderer = vornix::SdlRenderer::Offscreen();
  config.renderer = renderer;
  config.pictureCodec = std::make_shared<vornix::SdlPictureCodec>();
  vornix::Session session(config);
  RunFigures figures;
  const auto deadline = FrameClock::now() + std::chrono::seconds(seconds);
  while (FrameClock::now() < deadline) {
    const auto start = FrameClock::now();
    session.RunFrame(1.0 / 60.0);
    const auto stepped = FrameClock::now();
    renderer->Draw(session.world());
    const auto took = FrameClock::now() - start;
    ++figures.frames;
    if (figures.frames > 1) {  // not the start-up
      figures.longestMs = std::max(figures.longestMs, Ms(took));
      figures.longestStepMs = std::max(figures.longestStepMs, Ms(stepped - start));
    }
    if (session.game().isBannerView) figures.shownFrameMs = Ms(took);
    if (!waitForBanner || session.game().isBannerView) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  figures.shown = session.game().isBannerView;
  return figures;
}

std::string ZeroPng(int width, int height) {
  vornix::DecodedPicture zeros{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4)};
  const auto bytes = vornix::SdlPictureCodec().EncodePng(zeros);
  return {bytes.begin(), bytes.end()};
}

double DecodeOnThisThread(const std::string& png, std::int64_t maxPixels) {
  vornix::SdlPictureCodec codec;
  std::string error;
  const auto start = FrameClock::now();
  const auto picture = codec.Decode(std::span(reinterpret_cast<const std::uint8_t*>(png.data()), png.size()),
                                    maxPixels, error);
  const double ms = Ms(FrameClock::now() - start);
  if (picture) codec.EncodePng(*picture);
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  vornix::test::HttpsTestServer server;
  // Transparent RGBA zeros, as a hostile server would send: a few KB that inflate to 16 MB.
  const std::string picture = ZeroPng(2048, 2048);
  server.Answer("/cross/", server.BaseUrl() + "/pics/cap.png|https://promo.example/game");
  server.Answer("/pics/cap.png", picture);
  const fs::path top = fs::temp_directory_path() / "vornix-banner-bench";
  const fs::path settings = top / "settings.json";
  fs::remove_all(top);
  fs::create_directories(top);
  std::ofstream(settings) << nlohmann::json{{"crossPromotion",
                                             {{"baseUrl", server.BaseUrl()},
                                              {"caFile", server.CaFile().string()}}}}
                                 .dump();

  std::cout << "picture: 2048 x 2048 RGBA PNG of " << picture.size() << " bytes (cap 4194304 pixels)\n";
  std::cout << "decoded on the calling thread, as inside a frame before: "
            << DecodeOnThisThread(picture, 2048 * 2048)
            << " ms; 4096 x 4096 under the old cap: " << DecodeOnThisThread(ZeroPng(4096, 4096), 4096 * 4096)
            << " ms\n";
  double worstDownload = 0, worstCached = 0;
  for (int run = 1; run <= runs; ++run) {
    const fs::path data = top / ("data-" + std::to_string(run));
    Launch(data, settings, false);  // the first start fetches nothing
    const RunFigures download = Launch(data, settings, true);
    const RunFigures cached = Launch(data, settings, true);
    for (const auto& [what, f] :
         {std::pair{"download and decode", download}, std::pair{"from the cache", cached}})
      std::cout << "run " << run << ", " << what << ": longest frame " << f.longestMs << " ms (game step "
                << f.longestStepMs << " ms), the popup's first frame " << f.shownFrameMs << " ms, "
                << f.frames << " frames" << (f.shown ? "" : " (NOT SHOWN)") << "\n";
    worstDownload = std::max(worstDownload, download.longestMs);
    worstCached = std::max(worstCached, cached.longestMs);
  }
  // A 4096 x 4096 picture, over the cap: refused from its header while it arrives.
  server.Answer("/cross/", server.BaseUrl() + "/pics/big.png|https://promo.example/game");
  server.Answer("/pics/big.png", ZeroPng(4096, 4096));
  Launch(top / "data-big", settings, false);
  const RunFigures big = Launch(top / "data-big", settings, true, 3);
  std::cout << "4096 x 4096 over the cap: longest frame " << big.longestMs << " ms over " << big.frames
            << " frames in 3 s, " << (big.shown ? "SHOWN (wrong)" : "refused, nothing shown") << "\n";
  std::cout << "longest frame in " << runs << " runs: download and decode " << worstDownload
            << " ms, from the cache " << worstCached << " ms\n";
  fs::remove_all(top);
  return 0;
}
