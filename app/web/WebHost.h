#pragma once
// The browser host: the game drawn into the page's canvas on the browser's animation
// frames, pointer and key input, and sound. Browsers keep a page silent until the
// player touches it: SDL's audio context is resumed by emscripten's own listeners on
// the first key press, click or touch.
#include <memory>
#include <string>

#include "app/KeyPress.h"
#include "platform/engine/World.h"
#include "platform/sdl/SdlWindow.h"

namespace vornix {

class SdlAudio;

class WebHost {
 public:
  // nullptr with the reason when the canvas cannot be drawn on.
  static std::unique_ptr<WebHost> Open(std::string& error);
  ~WebHost();

  // The canvas in device pixels, at the density the browser reports.
  Screen screen() const { return _screen; }
  std::shared_ptr<Renderer> renderer() const;
  std::shared_ptr<AudioBackend> audio() const { return _audio; }
  void SetKeys(KeyBindings keys) { _keys = std::move(keys); }

  // One animation frame: input, the world's frame of the time since the last, drawing.
  void RunFrame(World& world);
  long FramesRun() const { return _frames; }

 private:
  WebHost() = default;

  std::unique_ptr<SdlWindow> _window;
  std::shared_ptr<SdlAudio> _sdlAudio;
  std::shared_ptr<AudioBackend> _audio;
  Screen _screen;
  KeyBindings _keys;
  double _lastSeconds = -1;
  long _frames = 0;
};

}  // namespace vornix
