// Pictures, rectangles, masks, tints and visibility, checked by probing pixels.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/sdl/PngEncoder.h"
#include "platform/sdl/SdlPictureCodec.h"
#include "tests/sdl/DrawFixture.h"
#include "tests/support/TempFolder.h"

namespace vornix::test {
namespace {

constexpr Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kGreen{0, 1, 0, 1}, kYellow{1, 1, 0, 1};
constexpr Color kBlack{0, 0, 0, 1};

// A picture with twice as many pixels as its native size: the renderer goes by the
// native size, whatever the pixel count.
std::shared_ptr<const Picture> MakePicture(int pixels, Border border,
                                           const std::function<Color(int, int)>& paint) {
  auto p = std::make_shared<Picture>();
  p->path = "test picture";
  p->pixelWidth = p->pixelHeight = pixels;
  p->nativeSize = {pixels * 0.5f, pixels * 0.5f};
  p->border = border;
  for (int y = 0; y < pixels; ++y)
    for (int x = 0; x < pixels; ++x) {
      Color c = paint(x, y);
      for (float v : {c.r, c.g, c.b, c.a}) p->rgba.push_back(std::uint8_t(std::lround(v * 255)));
    }
  return p;
}

TEST_F(DrawTest, SlicedPicturesKeepTheirCornersWhileSimpleOnesStretch) {
  // 16 px (8 units): a 6 px (3 unit) red frame around a blue centre.
  auto frame = MakePicture(
      16, {3, 3, 3, 3}, [](int x, int y) { return (x < 6 || y < 6 || x >= 10 || y >= 10) ? kRed : kBlue; });
  struct Case {
    ImageType type;
    Vec2 size, probe;
    Color expected;
  };
  const Case cases[] = {
      {ImageType::Sliced, {100, 60}, {-48.5f, 28.5f}, kRed},  // corner
      {ImageType::Sliced, {100, 60}, {-48.5f, 0}, kRed},      // left edge, stretched along it
      {ImageType::Sliced, {100, 60}, {0, 28.5f}, kRed},       // top edge
      {ImageType::Sliced, {100, 60}, {-46, 26}, kBlue},       // just inside the kept corner
      {ImageType::Sliced, {100, 60}, {0, 0}, kBlue},
      {ImageType::Simple, {100, 60}, {-46, 26}, kRed},  // a stretched frame grows with the picture
      {ImageType::Simple, {100, 60}, {-40, 0}, kRed},
      {ImageType::Sliced, {100, 60}, {-40, 0}, kBlue},
      {ImageType::Sliced, {4, 4}, {0.5f, 0.5f}, kRed},  // borders shrink to fit: no centre left
  };
  for (const auto& c : cases) {
    Node& root = world.CreateRoot("Root");
    Node& n = Add(root, "Frame", {0, 0}, c.size);
    n.AddImage().sprite = frame;
    n.GetImage()->type = c.type;
    Shoot();
    EXPECT_TRUE(Near(At(c.probe), c.expected))
        << "type " << int(c.type) << " at " << c.probe.x << "," << c.probe.y;
    world.DestroyImmediate(&root);
  }
}

TEST_F(DrawTest, TiledPicturesRepeatAtNativeSizeFromTheLowerLeft) {
  // 8 px (4 units): left half green, right half yellow, bottom quarter blue.
  auto tile = MakePicture(8, {}, [](int x, int y) { return y >= 6 ? kBlue : x < 4 ? kGreen : kYellow; });
  Node& n = Add(Root(), "Tiles", {0, 0}, {22, 6});  // x from -11, y from -3
  n.AddImage().sprite = tile;
  n.GetImage()->type = ImageType::Tiled;
  Shoot();
  struct Probe {
    Vec2 at;
    Color expected;
  };
  const Probe probes[] = {
      {{-10.5f, 0}, kGreen},    {{-8.5f, 0}, kYellow}, {{-6.5f, 0}, kGreen},
      {{-4.5f, 0}, kYellow},    {{9.5f, 0}, kGreen},   // the last column is cut after its green half
      {{-10.5f, -2.5f}, kBlue},                        // the bottom row starts with the tile's bottom
      {{-10.5f, 1.5f}, kBlue},                         // the cut top row shows the tile's lower part
      {{-10.5f, 2.5f}, kGreen}, {{11.5f, 0}, kBlack},  // nothing past the rectangle
  };
  for (const auto& p : probes) EXPECT_TRUE(Near(At(p.at), p.expected)) << p.at.x << "," << p.at.y;
}

TEST_F(DrawTest, PiecesOfSlicedAndTiledPicturesMeetWithoutSeams) {
  // One colour throughout, half transparent so that a doubled column would show too.
  auto flat = MakePicture(10, {1.3f, 1.3f, 1.3f, 1.3f}, [](int, int) { return Color{1, 1, 1, 0.5f}; });
  struct Case {
    ImageType type;
    Vec2 position, size;
    float orthographicSize;
  };
  const Case cases[] = {
      {ImageType::Sliced, {0.3f, -0.4f}, {61.7f, 37.3f}, 100},
      {ImageType::Sliced, {0.3f, -0.4f}, {61.7f, 37.3f}, 77},  // fractional pixels per unit
      {ImageType::Tiled, {0.3f, -0.4f}, {61.7f, 37.3f}, 100},
      {ImageType::Tiled, {0.3f, -0.4f}, {61.7f, 37.3f}, 77},
  };
  for (const auto& c : cases) {
    world.camera.orthographicSize = c.orthographicSize;
    Node& root = world.CreateRoot("Root");
    Node& n = Add(root, "Flat", c.position, c.size);
    n.AddImage().sprite = flat;
    n.GetImage()->type = c.type;
    Shoot();
    auto ink = InkOf();
    int odd = 0;
    for (int y = ink.top + 1; y < ink.bottom; ++y)
      for (int x = ink.left + 1; x < ink.right; ++x) odd += !Near(shot.At(x, y), {0.5f, 0.5f, 0.5f, 1});
    EXPECT_EQ(odd, 0) << "type " << int(c.type) << " at " << c.orthographicSize;
    world.DestroyImmediate(&root);
  }
}

TEST_F(DrawTest, ImagesWithoutPicturesAreRectanglesOfTheirColourScaledByCameraAndNodes) {
  struct Case {
    float orthographicSize;  // 100: a unit per pixel; 200: two units per pixel
    Vec3 parentScale;
    Color color;
    Vec2 inside, outside;
    Color expected;
  };
  const Case cases[] = {
      {100, {1, 1, 1}, kGreen, {19, 9}, {21, 0}, kGreen},
      {100, {1, 1, 1}, {1, 0, 0, 0.5f}, {0, 0}, {0, 11}, {0.5f, 0, 0, 1}},  // half alpha over black
      {100, {2, 0.5f, 1}, kGreen, {39, 4}, {0, 6}, kGreen},                 // parent scale stretches it
      {200, {1, 1, 1}, kGreen, {19, 9}, {23, 0}, kGreen},                   // the same units, half the pixels
  };
  for (const auto& c : cases) {
    world.camera.orthographicSize = c.orthographicSize;
    Node& root = world.CreateRoot("Root");
    root.scale = c.parentScale;
    Rect(root, "Plain", {0, 0}, {40, 20}, c.color);
    Shoot();
    EXPECT_TRUE(Near(At(c.inside), c.expected)) << c.orthographicSize;
    EXPECT_TRUE(Near(At(c.outside), kBlack)) << c.orthographicSize;
    world.DestroyImmediate(&root);
  }
  // Two units per pixel: a 40 x 20 rectangle covers 20 x 10 pixels.
  world.camera.orthographicSize = 200;
  Rect(world.CreateRoot("Root"), "Plain", {0, 0}, {40, 20}, kGreen);
  Shoot();
  auto ink = InkOf();
  EXPECT_EQ(ink.Width(), 20);
  EXPECT_EQ(ink.Height(), 10);
}

TEST_F(DrawTest, LaterSiblingsAndChildrenDrawOnTop) {
  Node& under = Rect(Root(), "Under", {-10, 0}, {40, 40}, kRed);
  Rect(Root(), "Over", {10, 0}, {40, 40}, kBlue);
  Rect(under, "Child", {0, 0}, {10, 10}, kGreen);  // drawn before "Over", so covered by it
  Rect(under, "Corner", {-15, 0}, {6, 6}, kGreen);
  Shoot();
  EXPECT_TRUE(Near(At({-25, 10}), kRed));
  EXPECT_TRUE(Near(At({0, 10}), kBlue));
  EXPECT_TRUE(Near(At({-7, 0}), kBlue));
  EXPECT_TRUE(Near(At({-25, 0}), kGreen));
}

TEST_F(DrawTest, AChildMarkedToDrawUnderItsParentShowsOnlyAroundIt) {
  Node& parent = Rect(Root(), "Word", {0, 0}, {40, 40}, kRed);
  Node& plate = Rect(parent, "Plate", {0, 0}, {80, 20}, kGreen);
  plate.drawsUnderParent = true;
  Rect(parent, "Mark", {0, 0}, {6, 6}, kBlue);  // an ordinary child stays on top
  Shoot();
  EXPECT_TRUE(Near(At({10, 0}), kRed));    // the parent covers its plate
  EXPECT_TRUE(Near(At({30, 0}), kGreen));  // the plate shows beyond it
  EXPECT_TRUE(Near(At({0, 0}), kBlue));
}

TEST_F(DrawTest, ColourMultipliesThePictureAndButtonsTintOrSwapByState) {
  auto warm = MakePicture(4, {}, [](int, int) { return Color{0.8f, 0.4f, 0.2f, 1}; });
  auto pressed = MakePicture(4, {}, [](int, int) { return kGreen; });
  auto disabled = MakePicture(4, {}, [](int, int) { return kBlue; });
  const ColorBlock tints;
  struct Case {
    const char* name;
    Color color;
    bool button, swap, interactable, isPressed;
    Color expected;
  };
  const Case cases[] = {
      {"colour", {0.5f, 1, 0, 1}, false, false, true, false, {0.4f, 0.4f, 0, 1}},
      {"half alpha", {1, 1, 1, 0.5f}, false, false, true, false, {0.4f, 0.2f, 0.1f, 1}},
      {"tint normal", Color::White(), true, false, true, false, {0.8f, 0.4f, 0.2f, 1}},
      {"tint pressed",
       Color::White(),
       true,
       false,
       true,
       true,
       {0.8f * tints.pressed.r, 0.4f * tints.pressed.g, 0.2f * tints.pressed.b, 1}},
      {"tint disabled",
       Color::White(),
       true,
       false,
       false,
       false,
       {0.8f * tints.disabled.r * tints.disabled.a, 0.4f * tints.disabled.g * tints.disabled.a,
        0.2f * tints.disabled.b * tints.disabled.a, 1}},
      {"swap pressed", Color::White(), true, true, true, true, kGreen},
      {"swap disabled", Color::White(), true, true, false, false, kBlue},
      {"swap normal", Color::White(), true, true, true, false, {0.8f, 0.4f, 0.2f, 1}},
  };
  for (const auto& c : cases) {
    Node& root = world.CreateRoot("Root");
    Node& n = Add(root, "Picture", {0, 0}, {20, 20});
    n.AddImage().sprite = warm;
    n.GetImage()->color = c.color;
    if (c.button) {
      Button& b = n.AddButton();
      b.interactable = c.interactable;
      b.isPressed = c.isPressed;
      if (c.swap) {
        b.transition = Transition::SpriteSwap;
        b.pressedSprite = pressed;
        b.disabledSprite = disabled;
      }
    }
    Shoot();
    EXPECT_TRUE(Near(At({0, 0}), c.expected)) << c.name;
    world.DestroyImmediate(&root);
  }
}

TEST_F(DrawTest, MasksCutTheirChildrenAtTheirEdgesAndNestedMasksIntersect) {
  Node& outer = Add(Root(), "Outer", {0, 0}, {100, 100});  // x, y in [-50, 50]
  outer.AddMask();
  Node& inner = Add(outer, "Inner", {50, 0}, {100, 100});  // x in [0, 100]
  inner.AddMask();
  Rect(inner, "Wide", {-50, 20}, {300, 20}, kGreen);  // a band across everything, y in [10, 30]
  Rect(outer, "Band", {0, -20}, {300, 20}, kBlue);    // y in [-30, -10], under the outer mask only
  Shoot();
  struct Probe {
    Vec2 at;
    Color expected;
  };
  const Probe probes[] = {
      {{25, 20}, kGreen},                       // inside both
      {{-25, 20}, kBlack},                      // inside the outer mask, outside the inner one
      {{75, 20}, kBlack},                       // inside the inner mask, outside the outer one
      {{48, 20}, kGreen},  {{52, 20}, kBlack},  // the cut lies at the outer mask's edge
      {{-48, -20}, kBlue}, {{-52, -20}, kBlack}, {{48, -20}, kBlue}, {{52, -20}, kBlack},
  };
  for (const auto& p : probes) EXPECT_TRUE(Near(At(p.at), p.expected)) << p.at.x << "," << p.at.y;
}

TEST_F(DrawTest, AMaskShowsOrHidesItsOwnGraphic) {
  for (bool show : {true, false}) {
    Node& root = world.CreateRoot("Root");
    Node& mask = Rect(root, "Mask", {0, 0}, {40, 40}, kRed);
    mask.AddMask().showMaskGraphic = show;
    Rect(mask, "Child", {0, 0}, {10, 10}, kGreen);
    Shoot();
    EXPECT_TRUE(Near(At({15, 15}), show ? kRed : kBlack)) << show;
    EXPECT_TRUE(Near(At({0, 0}), kGreen)) << show;
    world.DestroyImmediate(&root);
  }
}

TEST_F(DrawTest, InactiveNodesAndDisabledElementsDrawNothing) {
  auto font = LoadFont("Fonts/Rambla-Bold");
  struct Case {
    const char* name;
    std::function<void(Node& parent, Node& node)> hide;
  };
  const Case cases[] = {
      {"inactive node", [](Node&, Node& n) { n.SetActive(false); }},
      {"inactive parent", [](Node& p, Node&) { p.SetActive(false); }},
      {"disabled elements",
       [](Node&, Node& n) {
         n.GetImage()->enabled = false;
         n.GetText()->enabled = false;
       }},
  };
  for (const auto& c : cases) {
    Node& root = world.CreateRoot("Root");
    Node& parent = Add(root, "Parent", {0, 0}, {0, 0});
    Node& n = Rect(parent, "Shown", {0, 0}, {120, 120}, kRed);
    Text& text = n.AddText();
    text.font = font;
    text.text = "WWW";
    text.fontSize = 40;
    text.color = kGreen;
    text.alignment = TextAnchor::MiddleCenter;
    Shoot();
    ASSERT_TRUE(InkOf().Any()) << c.name;
    c.hide(parent, n);
    Shoot();
    EXPECT_FALSE(InkOf().Any()) << c.name;
    world.DestroyImmediate(&root);
  }
}

TEST_F(DrawTest, ScreenshotsAreWrittenAtTheScreensSizeAndFailWithAReason) {
  Rect(Root(), "Plain", {0, 0}, {40, 20}, kGreen);
  auto dir = std::filesystem::temp_directory_path() / ("vornix-shot-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string error;
  ASSERT_TRUE(renderer->Screenshot(world, (dir / "shot.png").string(), error)) << error;
  std::ifstream png(dir / "shot.png", std::ios::binary);
  unsigned char head[24] = {};
  ASSERT_TRUE(png.read(reinterpret_cast<char*>(head), sizeof head));
  auto be32 = [&](int at) { return head[at] << 24 | head[at + 1] << 16 | head[at + 2] << 8 | head[at + 3]; };
  EXPECT_EQ(std::string(reinterpret_cast<char*>(head + 12), 4), "IHDR");
  EXPECT_EQ(be32(16), 200);
  EXPECT_EQ(be32(20), 200);
  // The file holds the frame as drawn, colours in their places.
  Rect(Root(), "Corner", {-90, 90}, {20, 20}, {1, 0.5f, 0.25f, 1});
  ASSERT_TRUE(renderer->Screenshot(world, (dir / "shot.png").string(), error)) << error;
  std::ifstream written(dir / "shot.png", std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(written)),
                                  std::istreambuf_iterator<char>());
  const auto decoded = SdlPictureCodec().Decode(bytes, 1 << 20, error);
  ASSERT_TRUE(decoded) << error;
  EXPECT_EQ(decoded->rgba, Shoot().rgba);

  EXPECT_FALSE(renderer->Screenshot(world, (dir / "missing" / "shot.png").string(), error));
  EXPECT_EQ(error, "No such file or directory");  // the system's reason
  std::filesystem::remove_all(dir);

  world.screen.width = 0;  // nothing sensible to draw into
  EXPECT_FALSE(renderer->Screenshot(world, (dir / "never.png").string(), error));
  EXPECT_FALSE(error.empty());
}

TEST_F(DrawTest, TexturesAreKeptPerPictureAndFreedWithIt) {
  Node& n = Add(Root(), "Picture", {0, 0}, {20, 20});
  n.AddImage().sprite = MakePicture(4, {}, [](int, int) { return kRed; });
  Shoot();
  Shoot();
  EXPECT_EQ(renderer->CachedTextures(), 1u);
  n.GetImage()->sprite = MakePicture(4, {}, [](int, int) { return kBlue; });  // the red one is gone
  Shoot();
  EXPECT_TRUE(Near(At({0, 0}), kBlue));
  EXPECT_EQ(renderer->CachedTextures(), 1u);
}

TEST_F(DrawTest, ADrawOffsetMovesWhatIsDrawnOfANodeAndItsChildrenButNotTheNode) {
  Node& parent = Rect(Root(), "Parent", {0, 0}, {20, 20}, kRed);
  Rect(parent, "Child", {30, 0}, {10, 10}, kGreen);
  parent.scale = {2, 2, 1};
  parent.drawOffset = {0, 15};
  Shoot();
  EXPECT_TRUE(Near(At({0, 20}), kRed));  // the parent drawn 15 units up
  EXPECT_TRUE(Near(At({0, -12}), kBlack));
  EXPECT_TRUE(Near(At({60, 15}), kGreen));  // its child too, at its own scaled place
  EXPECT_TRUE(Near(At({60, -5}), kBlack));
  EXPECT_EQ(parent.WorldRect().yMin, -20.0f);  // touches and the dump still see this
}

TEST_F(DrawTest, ABlendedPictureCrossFadesAtItsOwnNativeSize) {
  // Red 10 x 10 units, and a blue one twice as tall to blend with it.
  auto red = MakePicture(20, {}, [](int, int) { return kRed; });
  auto tall = std::make_shared<Picture>(*MakePicture(20, {}, [](int, int) { return kBlue; }));
  tall->nativeSize = {10, 20};
  struct Case {
    float blend;
    Color centre, above;  // at the centre, and 7 units up (outside the red picture)
  };
  const Case cases[] = {
      {0, kRed, kBlack},
      {0.5f, {0.25f, 0, 0.5f, 1}, {0, 0, 0.5f, 1}},  // each at half its alpha, blended on top
      {1, kBlue, kBlue},
  };
  for (const Case& c : cases) {
    Node& n = Add(Root(), "Symbol", {0, 0}, {10, 10});
    Image& image = n.AddImage();
    image.sprite = red;
    image.blendSprite = tall;
    image.blend = c.blend;
    Shoot();
    EXPECT_TRUE(Near(At({0, 0}), c.centre, 6 / 255.f)) << c.blend;
    EXPECT_TRUE(Near(At({0, 7}), c.above, 6 / 255.f)) << c.blend;
    EXPECT_TRUE(Near(At({0, 12}), kBlack)) << c.blend;
    world.DestroyImmediate(&n);
  }
}

TEST_F(DrawTest, PixelsOfAPictureMadeInMemoryAreTrustedOnlyAsFarAsTheyGo) {
  auto p = std::make_shared<Picture>();
  p->pixelWidth = p->pixelHeight = 64;
  p->nativeSize = {64, 64};
  p->rgba.assign(16, 255);  // far fewer bytes than 64 x 64 pixels need
  Node& n = Add(Root(), "Short", {0, 0}, {20, 20});
  n.AddImage().sprite = p;
  Shoot();
  EXPECT_FALSE(InkOf().Any());
}

// The browser fetches some pictures after the first frame: one listed as coming later
// lays out at its size from the start, draws nothing while its file is not there, and
// draws as soon as the file has come.
TEST_F(DrawTest, APictureWhoseFileComesLaterDrawsOnceItIsThere) {
  const auto folder = MakeTempFolder("vornix-later-picture");
  std::filesystem::create_directories(folder / "Images");
  std::ofstream(folder / "later.json")
      << R"({"files": [{"name": "Images/later.png", "width": 8, "height": 8}]})";
  std::vector<std::string> reports;
  Resources later(folder, [&reports](const std::string& line) { reports.push_back(line); });
  auto picture = later.LoadPicture("Images/later");
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->nativeSize, Vec2(8 / 3.f, 8 / 3.f));  // no meta file: the pixels' third
  EXPECT_TRUE(reports.empty());

  Node& n = Add(Root(), "Later", {0, 0}, {20, 20});
  n.AddImage().sprite = picture;
  Shoot();
  EXPECT_FALSE(InkOf().Any());

  const std::vector<std::uint8_t> red = [] {
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < 64; ++i) pixels.insert(pixels.end(), {255, 0, 0, 255});
    return pixels;
  }();
  std::string error;
  ASSERT_TRUE(WritePngFile((folder / "Images" / "later.png").string(), {8, 8, red}, {}, error)) << error;
  Shoot();
  EXPECT_TRUE(Near(At({0, 0}), kRed));
  EXPECT_TRUE(reports.empty());
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace vornix::test
