#pragma once
// The desktop host: the game window, the frame loop at 60 frames per second with real
// frame durations, pointer input, SDL audio, and a clean quit (close button, Ctrl+Q)
// that flushes what the game has not yet written.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/KeyPress.h"
#include "platform/engine/World.h"
#include "platform/sdl/SdlWindow.h"

namespace vornix {

class SdlAudio;
class SdlRenderer;

struct DesktopHostOptions {
  WindowOptions window;
  bool sound = true;                           // false: silent (recording) audio
  long frameLimit = 0;                         // stop after this many frames; 0: until closed
  std::function<void(long frame)> afterFrame;  // runs after each presented frame
  // What each key does (app/KeyPress.h).
  KeyBindings keys;
};

class DesktopHost {
 public:
  // nullptr with the reason when no window can be opened.
  static std::unique_ptr<DesktopHost> Open(DesktopHostOptions options, std::string& error);
  ~DesktopHost();

  // The screen to give the world: the window's drawable pixels and the display's dpi.
  Screen screen() const { return _screen; }
  std::shared_ptr<Renderer> renderer() const;
  std::shared_ptr<AudioBackend> audio() const { return _audio; }
  SdlWindow& window() { return *_window; }

  // Runs frames until the window is closed, then calls flush. Returns the exit code.
  int Run(World& world, const std::function<void()>& flush);
  void RequestQuit() { _quit = true; }
  void SetAfterFrame(std::function<void(long frame)> afterFrame) {
    _options.afterFrame = std::move(afterFrame);
  }
  void SetKeys(KeyBindings keys) { _options.keys = std::move(keys); }
  long FramesRun() const { return _frames; }

 private:
  explicit DesktopHost(DesktopHostOptions options) : _options(std::move(options)) {}

  DesktopHostOptions _options;
  std::unique_ptr<SdlWindow> _window;
  std::shared_ptr<SdlAudio> _sdlAudio;  // null when silent
  std::shared_ptr<AudioBackend> _audio;
  Screen _screen;
  bool _quit = false;
  long _frames = 0;
};

}  // namespace vornix
