// Pictures drawn from pieces kept at their drawn size look as SDL's own scaled blits
// of the same scene (the reference): every kind of picture, and the play screen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "app/Session.h"
#include "game/Game.h"
#include "tests/sdl/DrawFixture.h"

namespace vornix::test {
namespace {

// Pixels that differ by more than `levels` in some channel, of all pixels.
double Unlike(const FrameCapture& a, const FrameCapture& b, int levels) {
  EXPECT_EQ(a.width, b.width);
  EXPECT_EQ(a.height, b.height);
  if (a.rgba.size() != b.rgba.size() || a.rgba.empty()) return 1;
  long off = 0;
  for (size_t i = 0; i < a.rgba.size(); i += 4)
    for (size_t c = 0; c < 4; ++c)
      if (std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])) > levels) {
        ++off;
        break;
      }
  return 4.0 * double(off) / double(a.rgba.size());
}

// Tints applied once round a little differently from tints applied while blending:
// a few levels at most.
constexpr int kRounding = 4;

std::shared_ptr<const Picture> Painted(int w, int h, Border border,
                                       const std::function<Color(int, int)>& paint) {
  auto p = std::make_shared<Picture>();
  p->path = "painted";
  p->pixelWidth = w;
  p->pixelHeight = h;
  p->nativeSize = {w / 3.f, h / 3.f};  // a 3x rendering
  p->border = border;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Color c = paint(x, y);
      for (float v : {c.r, c.g, c.b, c.a}) p->rgba.push_back(std::uint8_t(std::lround(v * 255)));
    }
  return p;
}

class PictureScalingTest : public DrawTest {
 protected:
  PictureScalingTest() : DrawTest(240, 320) {}
  FrameCapture ShootWith(const std::shared_ptr<SdlRenderer>& r) {
    FrameCapture out;
    std::string error;
    EXPECT_TRUE(r->Capture(world, out, error)) << error;
    return out;
  }
  std::shared_ptr<SdlRenderer> scaled = SdlRenderer::Offscreen(PictureScaling::AtDraw);
};

TEST_F(PictureScalingTest, EveryKindOfPictureMatchesScalingAtEveryDraw) {
  // A gradient with soft alpha, so filtering, tints and blending all show.
  auto soft = Painted(90, 60, {6, 5, 7, 4}, [](int x, int y) {
    return Color{x / 90.f, y / 60.f, 0.5f, 0.3f + 0.7f * float((x * 7 + y * 3) % 10) / 10};
  });
  Node& root = Root();
  auto image = [&](const char* name, Vec2 at, Vec2 size, ImageType type, Color color) -> Node& {
    Node& n = Add(root, name, at, size);
    n.AddImage().sprite = soft;
    n.GetImage()->type = type;
    n.GetImage()->color = color;
    return n;
  };
  image("Shrunk", {-60.3f, 100.6f}, {70.5f, 41.2f}, ImageType::Simple, Color::White());
  image("Grown", {55.2f, 95.1f}, {110, 75.3f}, ImageType::Simple, {1, 0.8f, 0.6f, 0.9f});
  image("Sliced", {-40.7f, 10.2f}, {150.4f, 50.6f}, ImageType::Sliced, {0.03f, 0.58f, 0.86f, 1});
  image("Tiled", {20.1f, -60.4f}, {190.3f, 70.7f}, ImageType::Tiled, Color::White());
  Node& outlined = image("Outlined", {-70, -125}, {60, 40}, ImageType::Simple, Color::White());
  outlined.AddOutline().effectDistance = {2, -2};
  Node& window = Add(root, "Window", {60, -125}, {50, 30});
  window.AddMask();
  // Cut by the window at whole pixels of a half-size copy, where SDL's own cut is exact.
  Node& cell = Add(window, "Cell", {10.5f, 8}, {45, 30});
  cell.AddImage().sprite = soft;
  Node& fading = image("Fading", {0, 140}, {40, 20}, ImageType::Simple, Color::White());

  for (int frame = 0; frame < 3; ++frame) {
    fading.GetImage()->color.a = 1 - 0.3f * float(frame);  // a fade: its tint moves every frame
    EXPECT_EQ(Unlike(ShootWith(renderer), ShootWith(scaled), kRounding), 0) << "frame " << frame;
  }
  EXPECT_GT(renderer->CachedPieces(), 9u);
}

// A picture wholly under another that lets nothing through is left undrawn; under one
// with a single see-through pixel it still shows there.
TEST_F(PictureScalingTest, APictureShowsWhereTheOneOverItLetsAPixelThrough) {
  auto red = Painted(300, 300, {}, [](int, int) { return Color{1, 0, 0, 1}; });
  for (bool hole : {false, true}) {
    SCOPED_TRACE(hole);
    Node& back = Add(Root(), "Back", {0, 0}, {100, 100});
    back.AddImage().sprite = red;
    Node& front = Add(Root(), "Front", {0, 0}, {120, 120});
    front.AddImage().sprite = Painted(360, 360, {}, [hole](int x, int y) {
      return Color{0, 0, 1, hole && x / 6 == 30 && y / 6 == 30 ? 0.f : 1.f};
    });
    const FrameCapture shot = ShootWith(renderer);
    const Color centre = shot.At(shot.width / 2, shot.height / 2);
    if (hole) {
      EXPECT_GT(centre.r, 0.5f);
    } else {
      EXPECT_EQ(centre, (Color{0, 0, 1, 1}));
    }
    Root().DetachChild(&front);
    Root().DetachChild(&back);
  }
}

// From its second frame a text that stays is drawn with its outline as one picture
// instead of five copies: over a soft picture, with see-through colours and an outline
// reaching a fraction of a pixel, the two frames must look the same.
TEST_F(PictureScalingTest, AStillOutlinedTextLooksTheSameDrawnAsOnePicture) {
  Node& back = Add(Root(), "Back", {0, 0}, {240, 320});
  back.AddImage().sprite = Painted(90, 60, {}, [](int x, int y) {
    return Color{x / 90.f, y / 60.f, 0.5f, 0.4f + 0.6f * float((x * 7 + y * 3) % 10) / 10};
  });
  for (Vec2 distance : {Vec2{2.4f, -1.6f}, Vec2{3, -3}, Vec2{-1, 2}}) {
    SCOPED_TRACE(distance.x);
    Node& label = Add(Root(), "Label", {-20, 10}, {180, 60});
    Text& text = label.AddText();
    text.font = LoadFont("Fonts/Rambla-Bold");
    text.text = "12," + std::to_string(int(distance.y * 10) + 500);  // a rendering of its own
    text.fontSize = 40;
    text.color = {1, 0.84f, 0.3f, 0.95f};
    Outline& outline = label.AddOutline();
    outline.effectColor = {0.2f, 0.05f, 0.4f, 0.8f};
    outline.effectDistance = distance;
    const FrameCapture copies = ShootWith(renderer);
    const FrameCapture one = ShootWith(renderer);
    // SDL rounds each of the five blends on its own: up to 5 levels apart (seen).
    EXPECT_EQ(Unlike(copies, one, 6), 0);
    Root().DetachChild(&label);
    EXPECT_GT(Unlike(one, ShootWith(renderer), 8), 0.01) << "the label shows";
  }
}

// The play screen of a fresh seeded game, still and with the reels running, drawn
// both ways.
TEST(PlayScreenPictures, KeptAtSizeMatchScalingAtEveryDraw) {
  const auto dataDir =
      std::filesystem::temp_directory_path() / ("vornix-scaling-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dataDir);
  SessionConfig config;
  config.launch.headless = true;
  config.launch.device = Screen{};
  config.launch.seed = 7;
  config.launch.now = "2026-12-31T10:00:00Z";
  config.launch.dataDir = dataDir.string();
  config.resourceDir = std::getenv("VORNIX_RESOURCES");
  auto kept = SdlRenderer::Offscreen(PictureScaling::KeepAtSize);
  auto scaled = SdlRenderer::Offscreen(PictureScaling::AtDraw);
  {
    Session session(config);
    session.RunFrame(1.0 / 60.0);
    auto unlike = [&](int levels) {
      FrameCapture x, y;
      std::string error;
      EXPECT_TRUE(kept->Capture(session.world(), x, error)) << error;
      EXPECT_TRUE(scaled->Capture(session.world(), y, error)) << error;
      return Unlike(x, y, levels);
    };
    // Texts too: SDL's unmodulated blend rounds glyph edges by up to 8 levels (seen:
    // 74 pixels beyond 4 levels, 8 beyond 6).
    EXPECT_EQ(unlike(8), 0) << "still";
    EXPECT_LT(unlike(kRounding), 1e-4) << "still";
    session.game().StartSpin();
    for (int i = 0; i < 20; ++i) session.RunFrame(1.0 / 60.0);
    // Symbols cut by the reel windows: SDL re-derives a cut piece's source from the
    // part that shows, shifting it by a fraction of a pixel; a piece kept whole does
    // not move under its window. Seen here: 0.14 % of the pixels.
    EXPECT_LT(unlike(8), 0.005) << "spinning";
  }
  std::filesystem::remove_all(dataDir);
}

}  // namespace
}  // namespace vornix::test
