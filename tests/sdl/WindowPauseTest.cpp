/*
 * Pushes synthetic SDL window and app events into the queue and checks what one poll of an
 * offscreen window reports as its pause change. The reported value is optional: true on going to
 * the background, false on coming back, empty when nothing changed. The steps run on one window,
 * each from the state the earlier ones left, so their order matters.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/sdl/SdlWindow.h"

namespace vornix {
namespace {

void Push(Uint8 windowEvent) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = windowEvent;
  SDL_PushEvent(&e);
}

void PushApp(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  SDL_PushEvent(&e);
}

class WindowPauseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL picks its video driver from this variable when video starts, so it is set before the
    // window opens.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    window = SdlWindow::Open(WindowOptions{}, error);
    ASSERT_TRUE(window) << error;
    window->Poll(screen);  // whatever the window's opening queued
  }
  std::optional<bool> Poll() { return window->Poll(screen).pause; }

  Screen screen;
  std::unique_ptr<SdlWindow> window;
};

TEST_F(WindowPauseTest, LosingTheFocusOrMinimisingGoesToTheBackgroundOnce) {
  struct Step {
    std::vector<Uint8> events;
    std::optional<bool> pause;
  };
  const std::vector<Step> steps = {
      {{SDL_WINDOWEVENT_FOCUS_LOST}, true},
      {{SDL_WINDOWEVENT_FOCUS_GAINED}, false},
      {{SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_LOST}, true},
      {{SDL_WINDOWEVENT_RESTORED}, std::nullopt},  // still without the focus
      {{SDL_WINDOWEVENT_FOCUS_GAINED}, false},
      {{SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}, std::nullopt},  // back within one frame
      {{SDL_WINDOWEVENT_FOCUS_GAINED}, std::nullopt},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    // A step's events are all queued before the single poll, so minimising together with losing
    // the focus gives one true.
    for (Uint8 e : steps[i].events) Push(e);
    EXPECT_EQ(Poll(), steps[i].pause) << "step " << i;
  }
}

TEST_F(WindowPauseTest, TheSystemSendingTheAppAwayPausesIt) {
  PushApp(SDL_APP_WILLENTERBACKGROUND);
  EXPECT_EQ(Poll(), std::optional<bool>(true));
  PushApp(SDL_APP_DIDENTERFOREGROUND);
  EXPECT_EQ(Poll(), std::optional<bool>(false));
}

}  // namespace
}  // namespace vornix
