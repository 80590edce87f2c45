// vornix in a web page: the same game and saved state as on the desktop, drawn into
// the page's canvas. The page may pass launch options (--locale, --ads, ...) as
// Module.arguments. The saved state lives in a folder kept in IndexedDB.
#include <emscripten.h>

#include <iostream>
#include <memory>

#include "app/Announcer.h"
#include "app/GameKeys.h"
#include "app/Options.h"
#include "app/Session.h"
#include "app/web/WebHost.h"
#include "game/Game.h"
#include "platform/clock/Clock.h"
#include "platform/sdl/SdlPictureCodec.h"
#include "platform/url/AllowListUrlOpener.h"
#include "platform/web/files/LastingFolder.h"
#include "platform/web/url/WindowOpenUrl.h"
#include "services/Logger.h"

namespace {

constexpr const char* kLastingFolder = "/persistent";
constexpr const char* kDataDir = "/persistent/vornix";
constexpr const char* kResourceDir = "/resources";  // packed beside the program

struct WebGame {
  std::unique_ptr<vornix::WebHost> host;
  std::unique_ptr<vornix::Session> session;
  vornix::Announcer announcer;  // what the page's live region reads out
  std::string dump;             // the last dump handed to the page
  std::string countdowns;       // the last countdowns handed to the page
};

// clang-format off
EM_JS(void, vornix_announce, (const char* text), {
  if (window.vornixAnnounce) window.vornixAnnounce(UTF8ToString(text));
});
// clang-format on

vornix::LaunchOptions launch;
WebGame* game = nullptr;  // made once the lasting folder is read; lives as long as the page

WebGame* Start() {
  std::string error;
  auto host = vornix::WebHost::Open(error);
  if (!host) {
    std::cerr << "vornix: cannot draw in the page (" << error << ")\n";
    return nullptr;
  }
  vornix::SessionConfig config;
  config.launch = launch;
  config.launch.headless = false;
  if (config.launch.dataDir.empty()) config.launch.dataDir = kDataDir;
  config.resourceDir = kResourceDir;
  config.launch.device = host->screen();
  config.renderer = host->renderer();
  config.audio = host->audio();
  config.urlOpener = std::make_shared<vornix::AllowListUrlOpener>(vornix::WindowOpenUrl, vornix::LogError);
  config.pictureCodec = std::make_shared<vornix::SdlPictureCodec>();
  // The browser's file system has no shared memory for a write-ahead log, and a
  // frame's commit reaches IndexedDB only when copied there.
  config.storeJournal = vornix::StoreJournal::Rollback;
  config.afterStoreCommit = vornix::SaveLastingFolder;
  auto* started = new WebGame{std::move(host), nullptr, {}};
  started->session = std::make_unique<vornix::Session>(config);
  started->host->SetKeys(vornix::GameKeys(started->session->game()));
  return started;
}

void Frame() {
  if (!game) {
    if (!vornix::IsLastingFolderReady()) return;
    game = Start();
    if (!game) {
      emscripten_cancel_main_loop();
      return;
    }
  }
  game->host->RunFrame(game->session->world());
  const std::string news = game->announcer.Watch(game->session->game(), game->session->world());
  if (!news.empty()) vornix_announce(news.c_str());
}

}  // namespace

// The page's view of the game: the same JSON the headless program's "dump" writes,
// and the frames run so far.
extern "C" EMSCRIPTEN_KEEPALIVE const char* vornix_dump() {
  if (!game) return "null";
  game->dump = game->session->Dump().dump();
  return game->dump.c_str();
}

// How long each free-credit bonus still waits, in words, for the page's live region.
extern "C" EMSCRIPTEN_KEEPALIVE const char* vornix_countdowns() {
  if (!game) return "";
  const vornix::Game& played = game->session->game();
  game->countdowns = vornix::Announcer::Countdowns(played, played.services().clock->UtcNow());
  return game->countdowns.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE int vornix_frames() {
  return game ? static_cast<int>(game->host->FramesRun()) : 0;
}

int main(int argc, char** argv) {
  if (auto exit = vornix::ParseLaunchOptions(argc, argv, launch)) return *exit;
  vornix::MountLastingFolder(kLastingFolder);
  emscripten_set_main_loop(Frame, 0, true);
  return 0;
}
