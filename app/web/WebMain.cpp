// vornix in a web page: the same game and saved state as on the desktop, drawn into
// the page's canvas. The page may pass launch options (--locale, --ads, ...) as
// Module.arguments. The saved state lives in a folder kept in IndexedDB.
#include <emscripten.h>

#include <filesystem>
#include <iostream>
#include <memory>

#include "app/Announcer.h"
#include "app/GameKeys.h"
#include "app/Options.h"
#include "app/SavedGameCheck.h"
#include "app/Session.h"
#include "app/web/WebHost.h"
#include "game/Game.h"
#include "platform/clock/Clock.h"
#include "platform/url/AllowListUrlOpener.h"
#include "platform/web/engine/BrowserPictureCodec.h"
#include "platform/web/files/LastingFolder.h"
#include "platform/web/url/WindowOpenUrl.h"
#include "services/Logger.h"

namespace {

constexpr const char* kLastingFolder = "/persistent";
constexpr const char* kDataDir = "/persistent/vornix";
constexpr const char* kResourceDir = "/resources";  // packed beside the program
// Where the page puts a save file the player loads, in a folder of its own outside the
// lasting one (a damaged file is moved aside there as the store does).
constexpr const char* kIncomingSave = "/incoming-save/preferences.sqlite";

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
bool isStopped = false;   // the game has ended in this page (another tab has it, or a save is loaded)
int spinsAtStart = -1;    // the spin count the game started with
bool hasAskedToKeepStorage = false;
std::string answer;  // the last text handed to the page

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
  config.pictureCodec = std::make_shared<vornix::BrowserPictureCodec>();
  // The browser's file system has no shared memory for a write-ahead log, and a
  // frame's commit reaches IndexedDB only when copied there.
  config.storeJournal = vornix::StoreJournal::Rollback;
  config.afterStoreCommit = vornix::SaveLastingFolder;
  auto* started = new WebGame{std::move(host), nullptr, {}};
  started->session = std::make_unique<vornix::Session>(config);
  started->host->SetKeys(vornix::GameKeys(started->session->game()));
  return started;
}

// The page asks the browser to keep its storage once the player has played.
// clang-format off
EM_JS(void, vornix_after_first_spin, (), { if (Module.vornixAfterFirstSpin) Module.vornixAfterFirstSpin(); });
// clang-format on

void Frame() {
  if (isStopped) return;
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
  const int spins = game->session->game()._spinCount;
  if (spinsAtStart < 0) spinsAtStart = spins;
  if (!hasAskedToKeepStorage && spins != spinsAtStart) {
    hasAskedToKeepStorage = true;
    vornix_after_first_spin();
  }
}

std::filesystem::path StoreFile() {
  return game->session->dataDir() / "preferences.sqlite";
}

// The game ends here for good, saving what it has.
void EndGame() {
  isStopped = true;
  if (game) game->session.reset();
  emscripten_cancel_main_loop();
}

// Ends the game, copies its save to IndexedDB once more, and leaves IndexedDB alone
// from then on.
void Stop() {
  if (isStopped) return;
  EndGame();
  vornix::CloseLastingFolder();
}

}  // namespace

// The page's view of the game: the same JSON the headless program's "dump" writes,
// and the frames run so far.
extern "C" EMSCRIPTEN_KEEPALIVE const char* vornix_dump() {
  if (!game || !game->session) return "null";  // not started, or stopped
  game->dump = game->session->Dump().dump();
  return game->dump.c_str();
}

// How long each free-credit bonus still waits, in words, for the page's live region.
extern "C" EMSCRIPTEN_KEEPALIVE const char* vornix_countdowns() {
  if (!game || !game->session) return "";
  const vornix::Game& played = game->session->game();
  game->countdowns = vornix::Announcer::Countdowns(played, played.services().clock->UtcNow());
  return game->countdowns.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE int vornix_frames() {
  return game ? static_cast<int>(game->host->FramesRun()) : 0;
}

// Whether the cross-promotion popup is open: cheap enough to ask at every frame, which
// the dump (the whole scene) is not.
extern "C" EMSCRIPTEN_KEEPALIVE int vornix_is_banner_view() {
  return game && game->session && game->session->game().isBannerView ? 1 : 0;
}

// Another tab takes the game over: this one saves and stops.
extern "C" EMSCRIPTEN_KEEPALIVE void vornix_stop() {
  Stop();
}

// The saved game as one file for the page's "Save file": every change written first.
// Empty while there is none that is being saved.
extern "C" EMSCRIPTEN_KEEPALIVE const char* vornix_save_file() {
  answer.clear();
  if (game && !isStopped && game->session->Dump()["store"]["persistent"].get<bool>()) {
    game->session->Flush();
    std::error_code error;
    if (std::filesystem::is_regular_file(StoreFile(), error)) answer = StoreFile().string();
  }
  return answer.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE int vornix_is_running() {
  return game && !isStopped ? 1 : 0;
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* vornix_incoming_save() {
  return kIncomingSave;
}

// The page's "Load save", once the file is at vornix_incoming_save(): empty when it
// took the saved game's place (the game has stopped; the page starts again), else
// the message for the player, with the game and its save as they were.
extern "C" EMSCRIPTEN_KEEPALIVE const char* vornix_load_save() {
  if (!game || isStopped) {
    answer = "Save not loaded: the game has not started here. Your game is as it was.";
  } else {
    answer = vornix::BringInSave(kIncomingSave, StoreFile(), game->session->prefs(), EndGame);
    if (isStopped) vornix::CloseLastingFolder();
  }
  std::error_code error;
  std::filesystem::remove_all(std::filesystem::path(kIncomingSave).parent_path(), error);
  return answer.c_str();
}

int main(int argc, char** argv) {
  if (auto exit = vornix::ParseLaunchOptions(argc, argv, launch)) return *exit;
  vornix::MountLastingFolder(kLastingFolder);
  emscripten_set_main_loop(Frame, 0, true);
  return 0;
}
