#include "app/DesktopHost.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <thread>

#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlRenderer.h"

namespace vornix {
namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrameSeconds = 1.0 / 60.0;
// A frame after a stall (a dragged window, a debugger) counts as at most this long,
// so the game does not leap ahead.
constexpr double kMaxFrameSeconds = 1.0 / 3.0;

}  // namespace

std::unique_ptr<DesktopHost> DesktopHost::Open(DesktopHostOptions options, std::string& error) {
  std::unique_ptr<DesktopHost> host(new DesktopHost(std::move(options)));
  host->_window = SdlWindow::Open(host->_options.window, error);
  if (!host->_window) return nullptr;
  host->_screen = host->_window->MeasureScreen();
  if (host->_options.sound) {
    std::string audioError;
    host->_sdlAudio = SdlAudio::Open(audioError);
    if (!host->_sdlAudio) std::cerr << "vornix: playing without sound (" << audioError << ")\n";
  }
  if (host->_sdlAudio)
    host->_audio = host->_sdlAudio;
  else
    host->_audio = std::make_shared<RecordingAudio>();
  return host;
}

DesktopHost::~DesktopHost() = default;

std::shared_ptr<Renderer> DesktopHost::renderer() const {
  return _window->renderer();
}

int DesktopHost::Run(World& world, const std::function<void()>& flush) {
  auto last = Clock::now();
  auto next = last;
  // The game may end the run too (World::RequestQuit), after the frame that asked.
  while (!_quit && !world.IsQuitRequested()) {
    WindowEvents events = _window->Poll(world.screen);
    for (const auto& p : events.pointers) world.input.Queue(p);
    for (const auto& key : events.keys) PressKey(world, _options.keys, key);
    for (const auto& button : events.buttons) PressButton(world, _options.keys, button);
    if (events.pause) world.SendPause(*events.pause);
    if (events.quit) break;

    auto now = Clock::now();
    double real = std::chrono::duration<double>(now - last).count();
    last = now;
    if (_sdlAudio) _sdlAudio->Advance(real);
    world.RunFrame(std::min(real, kMaxFrameSeconds), real);
    ++_frames;
    if (!_window->IsMinimized()) {
      _window->renderer()->Draw(world);
      _window->Present();
    }
    if (_options.afterFrame) _options.afterFrame(_frames);
    if (_options.frameLimit > 0 && _frames >= _options.frameLimit) break;

    // Pace to 60 frames per second. A frame a little late keeps the beat (the next
    // one sleeps less); one a whole frame behind resets it instead of racing.
    const auto frame =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrameSeconds));
    next += frame;
    now = Clock::now();
    if (next > now)
      std::this_thread::sleep_until(next);
    else if (now - next > frame)
      next = now;
  }
  if (flush) flush();
  return 0;
}

}  // namespace vornix
