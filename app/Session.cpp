#include "app/Session.h"

#include <cstdlib>

#include "game/Game.h"
#include "platform/engine/Dump.h"

namespace vornix {

Session::Session(SessionConfig config) : _config(std::move(config)) {
  WorldOptions options;
  options.resources = std::make_shared<Resources>(_config.resourceDir);
  if (_config.audio) options.audio = _config.audio;
  if (_config.renderer) options.renderer = _config.renderer;
  if (_config.launch.device) options.screen = *_config.launch.device;
  if (_config.launch.safeArea) options.screen.safeArea = *_config.launch.safeArea;
  _world = std::make_unique<World>(std::move(options));
  _scene = BuildScene(*_world);
}

Session::~Session() = default;

void Session::RunFrame(double seconds) { _world->RunFrame(seconds); }

bool Session::QueuePointer(PointerKind kind, const std::string& path, std::string& error) {
  Node* node = _world->Find(path);
  if (!node) {
    error = "no node at path '" + path + "'";
    return false;
  }
  Vec2 pixel = _world->camera.WorldToScreen(_world->screen, node->WorldPosition());
  _world->input.Queue({kind, pixel});
  return true;
}

nlohmann::json Session::Dump() const {
  return {{"state", _scene.game->DumpState()},
          {"tree", DumpTree(*_world)},
          {"sounds", DumpSounds(*_world)},
          {"services", _world->services.ToJson()}};
}

std::filesystem::path DefaultResourceDir(const char* argv0) {
  if (const char* env = std::getenv("VORNIX_RESOURCES"); env && *env) return env;
  std::error_code ec;
  auto exe = std::filesystem::canonical("/proc/self/exe", ec);
  if (ec) exe = std::filesystem::absolute(argv0);
  // Beside the program in the build tree, else the installed share folder.
  for (auto dir : {exe.parent_path() / "resources", exe.parent_path().parent_path() / "resources",
                   exe.parent_path().parent_path() / "share" / "vornix"})
    if (std::filesystem::is_directory(dir, ec)) return dir;
  return exe.parent_path() / "resources";
}

}  // namespace vornix
