// vornix: opens the game window, or runs the same game headless for tests and
// automation (--headless --script FILE).
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/Options.h"
#include "app/Script.h"
#include "app/Session.h"

namespace {

int RunHeadless(const vornix::LaunchOptions& launch, const char* argv0) {
  std::vector<vornix::ScriptCommand> commands;
  if (!launch.script.empty()) {
    std::ifstream in(launch.script, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
      std::cerr << "vornix: cannot read script " << launch.script << "\n";
      return 1;
    }
    if (auto error = vornix::ParseScript(text.str(), commands)) {
      std::cerr << launch.script << ":" << error->line << ": " << error->message << "\n";
      return 1;
    }
  }
  vornix::SessionConfig config;
  config.launch = launch;
  if (!config.launch.device) config.launch.device = vornix::Screen{};
  config.resourceDir = vornix::DefaultResourceDir(argv0);
  vornix::Session session(config);
  if (commands.empty()) {
    // Without a script: start up and run one second of frames.
    for (int i = 0; i < 60; ++i) session.RunFrame(1.0 / 60.0);
    return 0;
  }
  if (auto error = vornix::RunScript(session, commands)) {
    std::cerr << launch.script << ":" << error->line << ": " << error->message << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  vornix::LaunchOptions launch;
  if (auto exit = vornix::ParseLaunchOptions(argc, argv, launch)) return *exit;
  if (!launch.headless) {
    std::cerr << "vornix: this build has no window host yet; running headless.\n";
  }
  return RunHeadless(launch, argv[0]);
}
