// plain_draws OUT: writes the pictures of the play screen's first headless frame
// (default device, seed 1) as the list plain_screenshot draws.
#include <cstdio>
#include <exception>
#include <filesystem>

#include "app/Session.h"
#include "bench/PlainDraws.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: plain_draws OUT\n");
    return 2;
  }
  try {
    vornix::SessionConfig config;
    config.launch.headless = true;
    config.launch.device = vornix::Screen{};
    config.launch.seed = 1;
    config.launch.now = "2026-12-31T10:00:00Z";
    auto dir = std::filesystem::temp_directory_path() / "vornix-plain-draws";
    std::filesystem::remove_all(dir);
    config.launch.dataDir = dir.string();
    config.resourceDir = VORNIX_RESOURCE_DIR;
    vornix::Session session(config);
    session.RunFrame(1.0 / 60.0);
    vornix::bench::WritePlainDraws(argv[1], vornix::bench::PlainDrawsOf(session.world()));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
