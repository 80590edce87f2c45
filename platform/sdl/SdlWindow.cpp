#include "platform/sdl/SdlWindow.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/sdl/DamageTracker.h"
#include "platform/sdl/SdlControllers.h"
#include "platform/sdl/SdlMessageWindow.h"
#include "platform/sdl/SdlRenderer.h"

namespace vornix {
namespace {

constexpr float kDisplayShare = 0.9f;  // of the usable display the window may take
constexpr float kFallbackDpi = 96;

void FitToDisplay(int& width, int& height) {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
  float scale = std::min(
      {1.f, kDisplayShare * float(usable.w) / float(width), kDisplayShare * float(usable.h) / float(height)});
  width = std::max(1, int(std::lround(float(width) * scale)));
  height = std::max(1, int(std::lround(float(height) * scale)));
}

// Whether an OpenGL renderer is itself drawn by the processor (Mesa's llvmpipe or
// softpipe, as on a machine without a graphics card or under Xvfb). It takes several
// cores for what SDL's software renderer, with pictures kept at their drawn size,
// does in less than one.
bool IsSoftwareOpenGl(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0)
    return false;
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned int kGlRenderer = 0x1F01;  // GL_RENDERER
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  if (!name) return false;
  const char* text = reinterpret_cast<const char*>(name);
  return std::strstr(text, "llvmpipe") || std::strstr(text, "softpipe") || std::strstr(text, "Software");
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowOptions& options, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SdlWindow> w(new SdlWindow);
  int width = std::max(1, options.width), height = std::max(1, options.height);
  if (options.fitToDisplay) FitToDisplay(width, height);
  w->_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w->_window) {
    error = SDL_GetError();
    return nullptr;  // the destructor leaves the video subsystem
  }
  w->_renderer = SDL_CreateRenderer(w->_window, -1, SDL_RENDERER_ACCELERATED);
  // SDL_RENDER_DRIVER, when set, is the user's own choice and is kept.
  if (w->_renderer && !SDL_GetHint(SDL_HINT_RENDER_DRIVER) && IsSoftwareOpenGl(w->_renderer)) {
    SDL_DestroyRenderer(w->_renderer);
    w->_renderer = nullptr;
    // SDL would otherwise show the software frame through that same OpenGL.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  if (!w->_renderer) w->_renderer = SDL_CreateRenderer(w->_window, -1, SDL_RENDERER_SOFTWARE);
  if (!w->_renderer) {
    error = SDL_GetError();
    return nullptr;
  }
  if (!options.icon.empty()) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(options.icon, ec)) {
      if (SDL_Surface* icon = IMG_Load(options.icon.string().c_str())) {
        SDL_SetWindowIcon(w->_window, icon);
        SDL_FreeSurface(icon);
      }
    }
  }
  w->_drawing = SdlRenderer::ForWindow(w->_renderer);
#ifndef __EMSCRIPTEN__
  w->_controllers = std::make_unique<SdlControllers>();
#endif
  return w;
}

bool SdlWindow::ShowMessage(const std::string& title, const std::string& text,
                            const std::filesystem::path& font, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return false;
  }
  bool isShown =
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), nullptr) == 0;
  if (!isShown) {
    error = SDL_GetError();
    if (!font.empty()) isShown = ShowMessageWindow(title, text, font);
    if (!isShown && !font.empty()) error += std::string("; ") + SDL_GetError();
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  return isShown;
}

void SdlWindow::SetFullscreen(bool on) {
  SDL_SetWindowFullscreen(_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool SdlWindow::IsFullscreen() const {
  return (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlWindow::Raise() {
  if (SDL_GetWindowFlags(_window) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(_window);
  SDL_RaiseWindow(_window);
}

std::string SdlWindow::RendererName() const {
  SDL_RendererInfo info{};
  if (!_renderer || SDL_GetRendererInfo(_renderer, &info) != 0 || !info.name) return "";
  return info.name;
}

SdlWindow::~SdlWindow() {
  _controllers.reset();
  if (_drawing) _drawing->Detach();  // its textures die with the renderer
  if (_renderer) SDL_DestroyRenderer(_renderer);
  if (_window) SDL_DestroyWindow(_window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  // The last one out also frees what SDL holds beyond its subsystems (its D-Bus link).
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

Screen SdlWindow::MeasureScreen() const {
  Screen screen;
  SDL_GetRendererOutputSize(_renderer, &screen.width, &screen.height);
  float dpi = 0;
  int display = SDL_GetWindowDisplayIndex(_window);
  if (SDL_GetDisplayDPI(display < 0 ? 0 : display, &dpi, nullptr, nullptr) != 0 ||
      !(dpi >= 50 && dpi <= 1000))
    dpi = kFallbackDpi;
  screen.dpi = dpi;
  screen.safeArea = {0, 0, float(screen.width), float(screen.height)};
  return screen;
}

Vec2 SdlWindow::ToScreen(const Screen& screen, float windowX, float windowY) const {
  int ww = 0, wh = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(_window, &ww, &wh);
  SDL_GetRendererOutputSize(_renderer, &pw, &ph);
  // Window points to drawable pixels (they differ on high-DPI displays).
  float sx = ww > 0 ? float(pw) / float(ww) : 1.f, sy = wh > 0 ? float(ph) / float(wh) : 1.f;
  return _drawing->ViewportFor(screen).ToScreen({windowX * sx, windowY * sy});
}

Vec2 SdlWindow::FingerToScreen(const Screen& screen, float x, float y) const {
  int pw = 0, ph = 0;
  SDL_GetRendererOutputSize(_renderer, &pw, &ph);
  return _drawing->ViewportFor(screen).ToScreen({x * float(pw), y * float(ph)});
}

SdlWindow::Point SdlWindow::WindowPoint(const Screen& screen, Vec2 screenPixel) const {
  int ww = 0, wh = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(_window, &ww, &wh);
  SDL_GetRendererOutputSize(_renderer, &pw, &ph);
  Vec2 out = _drawing->ViewportFor(screen).ToOutput(screenPixel);
  return {pw > 0 ? int(std::lround(out.x * float(ww) / float(pw))) : 0,
          ph > 0 ? int(std::lround(out.y * float(wh) / float(ph))) : 0};
}

WindowEvents SdlWindow::Poll(const Screen& screen) {
  WindowEvents out;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        out.quit = true;
        break;
      case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_q && (e.key.keysym.mod & KMOD_CTRL)) {
          out.quit = true;
        } else if (!e.key.repeat && (e.key.keysym.mod & KMOD_ALT) &&
                   !(e.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) &&
                   (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)) {
          out.keys.emplace_back("Alt+Return");
        } else if (!e.key.repeat && !(e.key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI))) {
          const SDL_Keycode key = e.key.keysym.sym;
          if (key == SDLK_F1)
            out.keys.emplace_back("F1");
          else if (key == SDLK_F11)
            out.keys.emplace_back("F11");
          else if (key == SDLK_ESCAPE)
            out.keys.emplace_back("Escape");
          else if (key == SDLK_QUESTION || (key == SDLK_SLASH && (e.key.keysym.mod & KMOD_SHIFT)))
            out.keys.emplace_back("Question");
          else if (key == SDLK_SPACE)
            out.keys.emplace_back("Space");
          else if (key == SDLK_RETURN || key == SDLK_KP_ENTER)
            out.keys.emplace_back("Enter");
          else if (key >= SDLK_a && key <= SDLK_z)
            out.keys.emplace_back(1, char('A' + (key - SDLK_a)));
        }
        break;
      case SDL_CONTROLLERDEVICEADDED:
      case SDL_CONTROLLERDEVICEREMOVED:
      case SDL_CONTROLLERBUTTONDOWN:
        if (_controllers) _controllers->Handle(e, out.buttons);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // Touches arrive as finger events; their mouse copies would press twice.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        _mouseDown = e.type == SDL_MOUSEBUTTONDOWN;
        out.pointers.push_back({_mouseDown ? PointerKind::Down : PointerKind::Up,
                                ToScreen(screen, float(e.button.x), float(e.button.y))});
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || !_mouseDown) break;
        out.pointers.push_back({PointerKind::Move, ToScreen(screen, float(e.motion.x), float(e.motion.y))});
        break;
      case SDL_FINGERDOWN:
        if (_finger >= 0) break;  // one pointer: later fingers are ignored
        _finger = (long long)e.tfinger.fingerId;
        out.pointers.push_back({PointerKind::Down, FingerToScreen(screen, e.tfinger.x, e.tfinger.y)});
        break;
      case SDL_FINGERMOTION:
        if ((long long)e.tfinger.fingerId == _finger)
          out.pointers.push_back({PointerKind::Move, FingerToScreen(screen, e.tfinger.x, e.tfinger.y)});
        break;
      case SDL_FINGERUP:
        if ((long long)e.tfinger.fingerId != _finger) break;
        _finger = -1;
        out.pointers.push_back({PointerKind::Up, FingerToScreen(screen, e.tfinger.x, e.tfinger.y)});
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        // The renderer lost what it had drawn: a frame that stood still must be drawn.
        _drawing->RedrawWhole();
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        _appBackground = true;
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        _appBackground = false;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) _minimized = true;
        if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_MAXIMIZED)
          _minimized = false;
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) _unfocused = true;
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) _unfocused = false;
        // What the window showed may be gone: the next frame is shown whole.
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
            e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          _drawing->RedrawWhole();
        break;
      default:
        break;
    }
  }
  // In the background while minimised, without the focus, or sent there by the system;
  // only a change is reported, so minimising and losing the focus pause once.
  const bool background = _appBackground || _minimized || _unfocused;
  if (background != _paused) out.pause = _paused = background;
  return out;
}

void SdlWindow::Present() {
  const Damage& damage = _drawing->LastDamage();
  if (damage.whole) {
    SDL_RenderPresent(_renderer);
    return;
  }
  // The software renderer drew into the window's own pixels: only the areas that
  // changed go to the display. None when the frame stood still: a graphics card's
  // renderer then drew nothing, and the display keeps the frame it shows.
  SDL_RenderFlush(_renderer);
  if (!damage.areas.empty())
    SDL_UpdateWindowSurfaceRects(_window, damage.areas.data(), int(damage.areas.size()));
}

bool SdlWindow::IsMinimized() const {
  return (SDL_GetWindowFlags(_window) & SDL_WINDOW_MINIMIZED) != 0;
}

void SdlWindow::Resize(int width, int height) {
  SDL_SetWindowSize(_window, width, height);
}

std::string SdlWindow::Title() const {
  return SDL_GetWindowTitle(_window);
}

}  // namespace vornix
