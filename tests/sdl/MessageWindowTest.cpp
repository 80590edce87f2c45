// The game's own message window, shown where SDL's message box cannot appear.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/sdl/SdlMessageWindow.h"

namespace vornix {
namespace {

// The tests need VORNIX_RESOURCES in the environment, naming the directory that holds Fonts; a
// path cannot be built from the null that getenv returns for an unset variable.
std::filesystem::path Font() {
  return std::filesystem::path(std::getenv("VORNIX_RESOURCES")) / "Fonts/Rambla-Bold.ttf";
}

SDL_Event Key(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  return e;
}

// A press and a release fill the same button member of the event union and differ only in type, so
// one helper makes both.
SDL_Event Click(Uint32 type, Uint8 button, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// SDL reports every window change under the one type SDL_WINDOWEVENT; which change it was stands
// in window.event.
SDL_Event Window(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

TEST(MessageWindow, ClosesOnItsKeysItsButtonAndItsCloseBoxOnly) {
  const MessageBox ok = MessageButtonBox(kMessageWindowWidth, kMessageWindowHeight);
  const int cx = ok.x + ok.w / 2, cy = ok.y + ok.h / 2;
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  struct Case {
    const char* name;
    SDL_Event event;
    bool closes;
  };
  // The button covers x up to, but not including, ok.x + ok.w. Its last column therefore closes
  // the window and the next one does not. A click counts on release, so the press alone leaves the
  // window open.
  const Case cases[] = {
      {"Return", Key(SDLK_RETURN), true},
      {"keypad Enter", Key(SDLK_KP_ENTER), true},
      {"Escape", Key(SDLK_ESCAPE), true},
      {"Space", Key(SDLK_SPACE), true},
      {"another key", Key(SDLK_a), false},
      {"left click on OK", Click(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, cx, cy), true},
      {"OK's last corner", Click(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, ok.x + ok.w - 1, ok.y + ok.h - 1), true},
      {"just right of OK", Click(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, ok.x + ok.w, cy), false},
      {"on the text", Click(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, cx, 20), false},
      {"right click on OK", Click(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, cx, cy), false},
      {"press on OK", Click(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, cx, cy), false},
      {"close box", Window(SDL_WINDOWEVENT_CLOSE), true},
      {"exposed", Window(SDL_WINDOWEVENT_EXPOSED), false},
      {"quit", quit, true},
  };
  for (const auto& c : cases) EXPECT_EQ(DismissesMessage(c.event, ok), c.closes) << c.name;
}

// Drawn at twice the window's size, as on a high-density display.
class MessageDrawing : public ::testing::Test {
 protected:
  static constexpr int kScale = 2;
  void SetUp() override {
    // RGBA32 puts red, green, blue and alpha in that byte order on any machine, so the tests can
    // read p[0] as red and p[2] as blue.
    surface.reset(SDL_CreateRGBSurfaceWithFormat(0, kScale * kMessageWindowWidth,
                                                 kScale * kMessageWindowHeight, 32, SDL_PIXELFORMAT_RGBA32));
    ASSERT_TRUE(surface);
    renderer.reset(SDL_CreateSoftwareRenderer(surface.get()));
    ASSERT_TRUE(renderer);
  }
  // Pixels near white inside the box: text, on a dark body or a blue button.
  int WhitePixels(const MessageBox& box) const {
    int count = 0;
    for (int y = box.y; y < box.y + box.h; ++y)
      for (int x = box.x; x < box.x + box.w; ++x) {
        // Rows are stepped by pitch, which may be larger than four bytes times the width.
        const auto* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
        // All three channels must pass: the button's own blue is 0xe5, or 229, and would count as
        // white if blue were tested alone.
        if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++count;
      }
    return count;
  }
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface{nullptr, SDL_FreeSurface};
  // Declared after the surface so that it is destroyed first; the renderer draws into the
  // surface's pixels.
  std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> renderer{nullptr, SDL_DestroyRenderer};
};

TEST_F(MessageDrawing, ShowsTheTextAboveAnOkButton) {
  ASSERT_TRUE(DrawMessage(renderer.get(), Font(), "Vornix is already running."));
  const int w = surface->w, h = surface->h;
  const MessageBox button = MessageButtonBox(w, h);
  EXPECT_EQ(button.w, kScale * MessageButtonBox(kMessageWindowWidth, kMessageWindowHeight).w);
  const MessageBox text{0, 0, w, button.y};
  EXPECT_GT(WhitePixels(text), 400) << "the message";
  EXPECT_GT(WhitePixels(button), 100) << "the button's OK";
  // The button is blue where its label is not, the body a dark violet.
  const auto* pixels = static_cast<const Uint8*>(surface->pixels);
  // Three pixels in from the button's lower left corner, clear of the label in the middle.
  const Uint8* buttonEdge = pixels + (button.y + button.h - 3) * surface->pitch + (button.x + 3) * 4;
  EXPECT_EQ(buttonEdge[2], 0xe5);
  const Uint8* corner = pixels + 10 * surface->pitch + 10 * 4;
  EXPECT_EQ(corner[0], 0x2a);
  EXPECT_EQ(corner[2], 0x50);
}

TEST_F(MessageDrawing, AFontThatCannotBeLoadedDrawsNothing) {
  // A known colour goes down first, so a red of 1 still in the first pixel shows that the failed
  // call did not paint over it.
  SDL_SetRenderDrawColor(renderer.get(), 1, 2, 3, 255);
  SDL_RenderClear(renderer.get());
  EXPECT_FALSE(DrawMessage(renderer.get(), "/nonexistent/font.ttf", "Vornix is already running."));
  const auto* p = static_cast<const Uint8*>(surface->pixels);
  EXPECT_EQ(p[0], 1);
}

TEST(MessageWindow, OpensAndWaitsUntilItIsDismissed) {
  // SDL picks its video driver when the subsystem starts, so this has to come before the init. The
  // offscreen driver needs no display.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  // Both keys are queued before the window opens, since the call blocks until it is dismissed. The
  // letter must be passed over and Escape must end the wait. Nothing more is pushed for the second
  // call, which has to return by itself when the font fails to load.
  SDL_Event other = Key(SDLK_a), escape = Key(SDLK_ESCAPE);
  SDL_PushEvent(&other);
  SDL_PushEvent(&escape);
  EXPECT_TRUE(ShowMessageWindow("Vornix", "Vornix is already running.", Font())) << SDL_GetError();
  EXPECT_FALSE(ShowMessageWindow("Vornix", "Vornix is already running.", "/nonexistent/font.ttf"));
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace vornix
