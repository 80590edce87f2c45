#include "app/web/WebHost.h"

#include <emscripten.h>

#include <algorithm>
#include <iostream>

#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlRenderer.h"

// clang-format off
EM_JS(int, vornix_page_width, (), { return Math.max(1, Math.round(window.innerWidth)); });
EM_JS(int, vornix_page_height, (), { return Math.max(1, Math.round(window.innerHeight)); });
EM_JS(double, vornix_pixel_ratio, (), { return window.devicePixelRatio || 1; });
// clang-format on

namespace vornix {
namespace {

// Browsers pace animation frames to the display; a frame after the tab was hidden
// counts as at most this long, so the game does not leap ahead.
constexpr double kMaxFrameSeconds = 1.0 / 3.0;
// CSS pixels are 96 to the inch; a device pixel is that over the pixel ratio.
constexpr float kCssDpi = 96;

}  // namespace

std::unique_ptr<WebHost> WebHost::Open(std::string& error) {
  std::unique_ptr<WebHost> host(new WebHost);
  WindowOptions options;
  options.width = vornix_page_width();
  options.height = vornix_page_height();
  options.fitToDisplay = false;  // the canvas is the page, whatever the screen holds
  host->_window = SdlWindow::Open(options, error);
  if (!host->_window) return nullptr;
  // SDL's renderer asks for no vertical sync, which in the browser moves the main loop
  // to setTimeout(0): frames drawn faster than the page shows them, each one more for
  // the graphics to finish before the page's next. One frame per animation frame.
  emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
  host->_screen = host->_window->MeasureScreen();
  host->_screen.dpi = kCssDpi * float(vornix_pixel_ratio());
  std::string audioError;
  host->_sdlAudio = SdlAudio::Open(audioError);
  if (host->_sdlAudio)
    host->_audio = host->_sdlAudio;
  else {
    std::cerr << "vornix: playing without sound (" << audioError << ")\n";
    host->_audio = std::make_shared<RecordingAudio>();
  }
  return host;
}

WebHost::~WebHost() = default;

std::shared_ptr<Renderer> WebHost::renderer() const {
  return _window->renderer();
}

void WebHost::RunFrame(World& world) {
  WindowEvents events = _window->Poll(world.screen);
  for (const auto& p : events.pointers) world.input.Queue(p);
  for (const auto& key : events.keys) PressKey(world, _keys, key);
  if (events.pause) world.SendPause(*events.pause);

  const double now = emscripten_get_now() / 1000.0;
  const double real = _lastSeconds < 0 ? 1.0 / 60.0 : std::max(0.0, now - _lastSeconds);
  _lastSeconds = now;
  if (_sdlAudio) _sdlAudio->Advance(real);
  world.RunFrame(std::min(real, kMaxFrameSeconds), real);
  ++_frames;
  _window->renderer()->Draw(world);
  _window->Present();
}

}  // namespace vornix
