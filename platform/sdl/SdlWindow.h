#pragma once
// The desktop window: a resizable, high-DPI aware SDL2 window with its renderer, and
// the system events the host turns into game input. Pointer positions come back in
// pixels of the game's screen, mapped through the letterbox fit of the current
// window size.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"

struct SDL_Window;
struct SDL_Renderer;

namespace vornix {

class SdlRenderer;
class SdlControllers;

struct WindowOptions {
  std::string title = "Vornix";
  int width = 540, height = 960;  // window points, shrunk to fit the display
  std::filesystem::path icon;     // PNG; none when empty or missing
  bool fitToDisplay = true;       // false: the size as given (a browser canvas)
};

struct WindowEvents {
  std::vector<PointerEvent> pointers;  // game-screen pixels, top-left origin
  std::vector<std::string> keys;       // "Space", "Enter", "B", "F1", "Alt+Return", … pressed (not repeats)
  std::vector<std::string> buttons;    // a game controller's "A", "B", "X", "Y", "Back", "Start"
  bool quit = false;                   // close button or Ctrl+Q
  std::optional<bool> pause;           // to (true) or from (false) the background:
                                       // minimised or the focus lost, and back
};

class SdlWindow {
 public:
  // nullptr with the reason when no window can be opened (no display).
  static std::unique_ptr<SdlWindow> Open(const WindowOptions& options, std::string& error);
  // A desktop message box with one button, shown and waited for. Where SDL's own box
  // cannot appear, a small window drawn with `font` shows it instead. False with the
  // reason when neither can (no display).
  static bool ShowMessage(const std::string& title, const std::string& text,
                          const std::filesystem::path& font, std::string& error);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // The drawable size in pixels, the display's dots per inch, the whole area safe.
  Screen MeasureScreen() const;
  const std::shared_ptr<SdlRenderer>& renderer() const { return _drawing; }
  // SDL's name of the renderer in use ("software", "opengl", ...).
  std::string RendererName() const;

  // Takes every pending system event; pointers are mapped into a screen of that size.
  WindowEvents Poll(const Screen& screen);
  void Present();
  bool IsMinimized() const;

  // Window points of a game-screen pixel (the inverse of what Poll maps).
  struct Point {
    int x = 0, y = 0;
  };
  Point WindowPoint(const Screen& screen, Vec2 screenPixel) const;
  void Resize(int width, int height);
  // Fullscreen on the window's display (at the desktop's resolution), or a window.
  void SetFullscreen(bool on);
  bool IsFullscreen() const;
  // Brings the window to the front with the input focus, restored if minimised.
  void Raise();
  std::string Title() const;

 private:
  SdlWindow() = default;
  Vec2 ToScreen(const Screen& screen, float windowX, float windowY) const;
  Vec2 FingerToScreen(const Screen& screen, float x, float y) const;

  SDL_Window* _window = nullptr;
  SDL_Renderer* _renderer = nullptr;
  std::shared_ptr<SdlRenderer> _drawing;
  std::unique_ptr<SdlControllers> _controllers;
  long long _finger = -1;  // the one touch that drives the pointer
  bool _mouseDown = false;
  bool _appBackground = false, _minimized = false, _unfocused = false;
  bool _paused = false;  // what the game was last told
};

}  // namespace vornix
