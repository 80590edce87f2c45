// A renderer that redraws only what changed since its last frame shows, frame after
// frame, exactly what a renderer drawing every frame whole shows: small scenes that
// change in every way a frame can, and the play screen through a spin, its win
// effects and a panel opening and closing.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

#include "game/Game.h"
#include "platform/sdl/DamageTracker.h"
#include "platform/sdl/SdlWindow.h"
#include "tests/sdl/DrawFixture.h"
#include "tests/support/GameHarness.h"

namespace vornix::test {
namespace {

// Empty when the two frames are the same pixel for pixel; else how many pixels
// differ and where the first one is.
std::string Difference(const FrameCapture& changed, const FrameCapture& whole) {
  if (changed.width != whole.width || changed.height != whole.height)
    return "sizes differ: " + std::to_string(changed.width) + "x" + std::to_string(changed.height) + " and " +
           std::to_string(whole.width) + "x" + std::to_string(whole.height);
  long off = 0, first = -1;
  for (size_t i = 0; i + 3 < changed.rgba.size(); i += 4)
    if (std::memcmp(&changed.rgba[i], &whole.rgba[i], 4) != 0) {
      if (first < 0) first = long(i / 4);
      ++off;
    }
  if (off == 0) return "";
  return std::to_string(off) + " pixels differ, the first at (" + std::to_string(first % changed.width) +
         ", " + std::to_string(first / changed.width) + ")";
}

long long AreaOf(const Damage& damage, const FrameCapture& frame) {
  if (damage.whole) return (long long)frame.width * frame.height;
  long long sum = 0;
  for (const auto& a : damage.areas) sum += (long long)a.w * a.h;
  return sum;
}

// A picture rendered at `rendering` times its size, so that drawing it scales it.
std::shared_ptr<const Picture> Painted(int w, int h, Color tint, float rendering = 2) {
  auto p = std::make_shared<Picture>();
  p->path = "painted";
  p->pixelWidth = w;
  p->pixelHeight = h;
  p->nativeSize = {float(w) / rendering, float(h) / rendering};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (float v : {tint.r * x / w, tint.g * y / h, tint.b, 0.4f + 0.6f * float((x + 2 * y) % 7) / 7})
        p->rgba.push_back(std::uint8_t(std::lround(v * 255)));
  return p;
}

// A small scene: a tiled background, overlapping pictures, a masked window with a
// picture inside, a text, and plain rectangles.
class ChangedRedrawScene : public DrawTest, public ::testing::WithParamInterface<PictureScaling> {
 protected:
  ChangedRedrawScene() : DrawTest(160, 240) {
    changed = SdlRenderer::Offscreen(GetParam(), Redrawing::Changed);
    renderer = SdlRenderer::Offscreen(GetParam(), Redrawing::Whole);
    Node& root = Root();
    background = &Add(root, "Background", {0, 0}, {160, 240});
    background->AddImage().sprite = Painted(47, 31, {0.2f, 0.9f, 0.5f, 1}, 2.7f);
    background->GetImage()->type = ImageType::Tiled;
    back = &Add(root, "Back", {-20, 30}, {60, 50});
    back->AddImage().sprite = Painted(90, 80, {1, 0.3f, 0.2f, 1});
    front = &Add(root, "Front", {5, 45}, {50, 40});
    front->AddImage().sprite = Painted(60, 50, {0.3f, 0.4f, 1, 1});
    window = &Add(root, "Window", {0, -50}, {70, 40});
    window->AddMask();
    cell = &Add(*window, "Cell", {10, 12}, {50, 50});
    cell->AddImage().sprite = Painted(70, 70, {0.9f, 0.9f, 0.1f, 1});
    label = &Add(root, "Label", {0, -95}, {150, 30});
    Text& text = label->AddText();
    text.font = LoadFont("Fonts/Rambla-Bold");
    text.text = "1,000";
    text.fontSize = 20;
    label->AddOutline().effectDistance = {1, -1};
    bar = &Rect(root, "Bar", {-50, 100}, {40, 12}, {0.1f, 0.1f, 0.1f, 0.6f});
  }

  FrameCapture Draw(SdlRenderer& r) {
    FrameCapture out;
    std::string error;
    EXPECT_TRUE(r.Capture(world, out, error)) << error;
    return out;
  }

  std::shared_ptr<SdlRenderer> changed;
  Node *background, *back, *front, *window, *cell, *label, *bar;
};

struct SceneChange {
  const char* what;
  std::function<void(Node& root, Node& back, Node& front, Node& window, Node& cell, Node& label, Node& bar)>
      make;
};

TEST_P(ChangedRedrawScene, EveryKindOfChangeDrawsAsAWholeRedraw) {
  Shoot();
  // In step with the other renderer: a text that stays is drawn as one picture with
  // its outline from its second frame on.
  Draw(*changed);
  ASSERT_TRUE(InkOf().Any()) << "the scene draws something";
  std::shared_ptr<const Picture> replaced;
  const SceneChange changes[] = {
      {"nothing", [](auto&...) {}},
      {"a picture moves by a fraction of a pixel",
       [](Node&, Node&, Node& front, auto&...) { front.position.x += 0.4f; }},
      {"a picture moves onto another",
       [](Node&, Node& back, Node&, auto&...) {
         back.position = {0, 40, 0};
       }},
      {"a symbol scrolls in its window",
       [](Node&, Node&, Node&, Node&, Node& cell, auto&...) { cell.position.y -= 17; }},
      {"the window moves over what it shows",
       [](Node&, Node&, Node&, Node& window, auto&...) { window.position.x += 9; }},
      {"a picture fades",
       [](Node&, Node&, Node& front, auto&...) {
         front.GetImage()->color = {1, 1, 1, 0.55f};
       }},
      {"and fades on",
       [](Node&, Node&, Node& front, auto&...) {
         front.GetImage()->color = {1, 1, 1, 0.3f};
       }},
      {"a rectangle changes colour",
       [](Node&, Node&, Node&, Node&, Node&, Node&, Node& bar) {
         bar.GetImage()->color = {0.8f, 0.1f, 0.1f, 0.9f};
       }},
      {"a text changes",
       [](Node&, Node&, Node&, Node&, Node&, Node& label, Node&) { label.GetText()->text = "12,500"; }},
      {"two overlapping pictures swap their order",
       [](Node& root, Node& back, auto&...) { root.AddChild(root.DetachChild(&back)); }},
      {"a picture is hidden", [](Node&, Node&, Node& front, auto&...) { front.SetActive(false); }},
      {"and shown again", [](Node&, Node&, Node& front, auto&...) { front.SetActive(true); }},
      {"a picture is replaced by another of the same size",
       [&](Node&, Node&, Node&, Node&, Node& cell, auto&...) {
         // Gone first, so the new one may take the old one's memory.
         cell.GetImage()->sprite.reset();
         replaced = Painted(70, 70, {0.1f, 0.2f, 0.9f, 1});
         cell.GetImage()->sprite = replaced;
       }},
      {"a panel covers everything",
       [](Node& root, auto&...) {
         Node& shade = *root.AddChild(std::make_unique<Node>("Shade"));
         shade.size = {160, 240};
         shade.AddImage().color = {0, 0, 0, 0.5f};
       }},
      {"and goes", [](Node& root, auto&...) { root.DetachChild(root.Children().back().get()); }},
  };
  for (const auto& change : changes) {
    change.make(Root(), *back, *front, *window, *cell, *label, *bar);
    // Twice: the frame after a change stands still again.
    for (int frame = 0; frame < 2; ++frame)
      EXPECT_EQ(Difference(Draw(*changed), Draw(*renderer)), "") << change.what << ", frame " << frame;
  }
}

TEST_P(ChangedRedrawScene, AStillFrameRedrawsNothingAndAMoveOnlyItsPlace) {
  Draw(*changed);
  EXPECT_TRUE(changed->LastDamage().whole) << "the first frame";
  // The outlined label, still since the first frame, becomes one picture: its place only.
  Draw(*changed);
  EXPECT_FALSE(changed->LastDamage().whole);
  FrameCapture frame = Draw(*changed);
  EXPECT_FALSE(changed->LastDamage().whole);
  EXPECT_TRUE(changed->LastDamage().areas.empty());
  bar->position.x += 3;
  frame = Draw(*changed);
  ASSERT_FALSE(changed->LastDamage().whole);
  ASSERT_FALSE(changed->LastDamage().areas.empty());
  // The bar's old and new place (43 x 12 output pixels), but for the tiled
  // background's pieces when SDL scales them (they must be redrawn whole).
  if (GetParam() == PictureScaling::KeepAtSize) {
    EXPECT_EQ(AreaOf(changed->LastDamage(), frame), 43 * 12);
  } else {
    EXPECT_LT(AreaOf(changed->LastDamage(), frame), 160 * 240 / 4);
  }
  changed->RedrawWhole();
  Draw(*changed);
  EXPECT_TRUE(changed->LastDamage().whole) << "after RedrawWhole";
}

// A graphics card's window: a frame that differs at all is drawn and shown whole (its
// back buffer keeps nothing of the last one), one that stood still not at all.
TEST_P(ChangedRedrawScene, AGraphicsCardsFrameIsWholeWhenItChangedAndNotDrawnWhenStill) {
  auto anew = SdlRenderer::Offscreen(GetParam(), Redrawing::WholeWhenChanged);
  Shoot();  // in step: the other renderer composes the outlined label from its second frame
  const bool composes = GetParam() == PictureScaling::KeepAtSize;  // pictures scaled at draw: never
  struct Step {
    const char* what;
    std::function<void()> make;
    bool drawn;
  };
  const Step steps[] = {
      {"the first frame", [] {}, true},
      {"the outlined label becomes one picture", [] {}, composes},
      {"nothing changed", [] {}, false},
      {"a picture moved", [&] { front->position.x += 3; }, true},
      {"still again", [] {}, false},
      {"a rectangle fades", [&] { bar->GetImage()->color.a = 0.3f; }, true},
      {"shown anew", [&] { anew->RedrawWhole(); }, true},
      {"still after that", [] {}, false},
  };
  for (const Step& step : steps) {
    step.make();
    anew->Draw(world);
    EXPECT_EQ(anew->LastDamage().whole, step.drawn) << step.what;
    EXPECT_TRUE(anew->LastDamage().areas.empty()) << step.what << ": never drawn in part";
  }
  EXPECT_EQ(Difference(Draw(*anew), Draw(*renderer)), "") << "a frame read back is drawn whole";
}

INSTANTIATE_TEST_SUITE_P(Scalings, ChangedRedrawScene,
                         ::testing::Values(PictureScaling::KeepAtSize, PictureScaling::AtDraw),
                         [](const auto& info) {
                           return info.param == PictureScaling::KeepAtSize ? "KeptAtSize" : "ScaledAtDraw";
                         });

// A texture freed and another made at the same address (which SDL's allocator may
// well do) must not pass for the old one. A new texture is one without the number
// the tracker gives each texture it meets.
TEST(DamageTrackerTest, ATextureAtAnOldOnesAddressIsNotTheOldOne) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(surface, nullptr);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(renderer, nullptr);
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 8, 8);
  ASSERT_NE(texture, nullptr);
  DrawItem item;
  item.texture = texture;
  item.source = {0, 0, 8, 8};
  item.dest = {10, 20, 8, 8};
  item.clip = {0, 0, 64, 64};
  item.color = 0xffffffff;
  DamageTracker tracker;
  auto frame = [&] {
    tracker.Begin(64, 64);
    tracker.Add(item);
    return tracker.Finish();
  };
  EXPECT_TRUE(frame().whole);
  Damage still = frame();
  EXPECT_FALSE(still.whole);
  EXPECT_TRUE(still.areas.empty());
  SDL_SetTextureUserData(texture, nullptr);
  Damage renewed = frame();
  ASSERT_EQ(renewed.areas.size(), 1u);
  EXPECT_EQ(renewed.areas[0].x, 10);
  EXPECT_EQ(renewed.areas[0].y, 20);
  EXPECT_EQ(renewed.areas[0].w, 8);
  EXPECT_EQ(renewed.areas[0].h, 8);
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

// What a window showed may be gone after these events: the next frame is drawn and
// shown whole; otherwise a still frame draws nothing.
TEST(WindowRedrawTest, AWindowExposedShownRestoredOrResizedIsDrawnWhole) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  std::string error;
  auto window = SdlWindow::Open(WindowOptions{}, error);
  ASSERT_TRUE(window) << error;
  if (window->RendererName() != "software") GTEST_SKIP() << "only the software renderer redraws in part";
  World world(ScreenOf(window->MeasureScreen().width, window->MeasureScreen().height));
  Node& box = world.CreateRoot("Box");
  box.size = {100, 60};
  box.AddImage().color = {0.9f, 0.4f, 0.1f, 1};
  auto frame = [&] {
    window->Poll(world.screen);
    window->renderer()->Draw(world);
    window->Present();
    return window->renderer()->LastDamage().whole;
  };
  frame();
  for (Uint8 event : {SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_RESTORED,
                      SDL_WINDOWEVENT_SIZE_CHANGED}) {
    EXPECT_FALSE(frame()) << "a still frame, before event " << int(event);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
    EXPECT_TRUE(frame()) << "after event " << int(event);
  }
}

// The play screen on a small device, both renderers drawing every frame.
class PlayScreenRedraw : public ::testing::Test {
 protected:
  static LaunchOptions Small() {
    LaunchOptions launch;
    Screen device;
    device.width = 360;
    device.height = 640;
    device.safeArea = {0, 0, 360, 640};
    launch.device = device;
    return launch;
  }
  // Runs frames, comparing each; returns the largest share of the screen redrawn.
  double Frames(int n, const std::string& what) {
    double most = 0;
    for (int i = 0; i < n; ++i) {
      h.Frames(1);
      std::string error;
      FrameCapture a, b;
      EXPECT_TRUE(changed->Capture(h.world(), a, error)) << error;
      EXPECT_TRUE(whole->Capture(h.world(), b, error)) << error;
      const std::string difference = Difference(a, b);
      if (!difference.empty()) {
        ADD_FAILURE() << what << ", frame " << i << ": " << difference;
        return most;
      }
      most = std::max(most, double(AreaOf(changed->LastDamage(), a)) / double(a.width * a.height));
      partial += !changed->LastDamage().whole && !changed->LastDamage().areas.empty();
    }
    return most;
  }

  GameHarness h{Small()};
  std::shared_ptr<SdlRenderer> changed =
      SdlRenderer::Offscreen(PictureScaling::KeepAtSize, Redrawing::Changed);
  std::shared_ptr<SdlRenderer> whole = SdlRenderer::Offscreen(PictureScaling::KeepAtSize, Redrawing::Whole);
  int partial = 0;  // frames redrawn in part
};

TEST_F(PlayScreenRedraw, SpinsWinsAndAPanelDrawAsWholeRedraws) {
  Frames(3, "before the spin");
  h.game()._credit = 100000;
  int spins = 0;
  for (; spins < 8 && h.game()._win == 0; ++spins) {
    ASSERT_TRUE(h.Click("GameView/BG/Button Box/Spin Button"));
    for (int i = 0; i < 40 * 60 && h.game().isSpinning; i += 30) Frames(30, "spin " + std::to_string(spins));
    ASSERT_FALSE(h.game().isSpinning);
  }
  ASSERT_GT(h.game()._win, 0) << "no win in " << spins << " spins";
  Frames(90, "the win's flashes and highlights");
  EXPECT_GT(partial, 100) << "frames of the spins should mostly be redrawn in part";

  ASSERT_TRUE(h.Click("GameView/BG/Button Box/Free Credits  Button"));
  Frames(30, "the free-credits panel open");
  ASSERT_TRUE(h.Click("CoverView/FreeView/Close"));
  Frames(30, "after the panel");
}

}  // namespace
}  // namespace vornix::test
