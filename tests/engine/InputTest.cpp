#include "tests/engine/EngineFixture.h"

namespace vornix::test {
namespace {

class Pointer : public Component {
 public:
  explicit Pointer(std::vector<std::string>& log) : _log(log) {}
  bool HandlesPointer() const override { return true; }
  void OnPointerDown() override { _log.push_back("down"); }
  void OnPointerUp() override { _log.push_back("up"); }

 private:
  std::vector<std::string>& _log;
};

class InputTest : public EngineTest {
 protected:
  Node& view = world.CreateRoot("GameView");
  Node& cover = world.CreateRoot("CoverView");
  int clicks = 0;
  Node& MakeButton(Node& parent, Vec2 pos) {
    Node& b = Box(parent, "Button", pos, {40, 40});
    b.AddButton().onClick = [this] { ++clicks; };
    return b;
  }
};

TEST_F(InputTest, PressAndReleaseOnTheSameInteractableButtonClicks) {
  Node& button = MakeButton(view, {0, 0});
  Click({10, 10});
  EXPECT_EQ(clicks, 1);
  Click({30, 30});  // outside the 40 x 40 rectangle
  EXPECT_EQ(clicks, 1);
  button.GetButton()->interactable = false;
  Click({0, 0});
  EXPECT_EQ(clicks, 1);
}

TEST_F(InputTest, ReleaseOverAnotherButtonDoesNotClick) {
  MakeButton(view, {-50, 0});
  MakeButton(view, {50, 0});
  Tap({-50, 0}, PointerKind::Down);
  Frames(1);
  Tap({50, 0}, PointerKind::Up);
  Frames(1);
  EXPECT_EQ(clicks, 0);
}

TEST_F(InputTest, ButtonShowsPressedBetweenDownAndUp) {
  Node& button = MakeButton(view, {0, 0});
  Tap({0, 0}, PointerKind::Down);
  Frames(1);
  EXPECT_TRUE(button.GetButton()->isPressed);
  Tap({0, 0}, PointerKind::Up);
  Frames(1);
  EXPECT_FALSE(button.GetButton()->isPressed);
}

TEST_F(InputTest, ModalFullScreenImageTakesEveryTouch) {
  MakeButton(view, {0, 0});
  Node& modal = Box(cover, "Modal", {0, 0}, {200, 400});
  Click({0, 0});
  EXPECT_EQ(clicks, 0);
  modal.SetActive(false);
  Click({0, 0});
  EXPECT_EQ(clicks, 1);
}

TEST_F(InputTest, TopmostWinsAndLabelsDoNotBlock) {
  Node& lower = MakeButton(view, {0, 0});
  int upperClicks = 0;
  Node& upper = Box(view, "Upper", {0, 0}, {40, 40});
  upper.AddButton().onClick = [&] { ++upperClicks; };
  Click({0, 0});
  EXPECT_EQ(upperClicks, 1);
  EXPECT_EQ(clicks, 0);
  world.DestroyImmediate(&upper);
  // A label over the button is not a hit target; the button under it is.
  auto label = std::make_unique<Node>("Label");
  label->size = {40, 40};
  label->AddText().raycastTarget = false;
  lower.AddChild(std::move(label));
  Click({0, 0});
  EXPECT_EQ(clicks, 1);
}

TEST_F(InputTest, MaskCutsHitsAtItsEdge) {
  Node& panel = Box(view, "Panel", {0, 0}, {40, 40});
  panel.AddMask();
  MakeButton(panel, {30, 0});  // spans x 10..50, the mask ends at 20
  Click({15, 0});
  EXPECT_EQ(clicks, 1);
  Click({40, 0});
  EXPECT_EQ(clicks, 1);
}

TEST_F(InputTest, ScaledParentsScaleTheHitRectangle) {
  Node& parent = Box(view, "Parent", {0, 0}, {0, 0});
  parent.GetImage()->raycastTarget = false;
  parent.scale = {0.5f, 0.5f, 1};
  MakeButton(parent, {60, 0});  // at x 30, 20 wide
  Click({38, 0});
  EXPECT_EQ(clicks, 1);
  Click({45, 0});
  EXPECT_EQ(clicks, 1);
}

// At 160 dpi one design unit is one dp here, so a 48 dp finger is 48 units.
TEST_F(InputTest, SmallButtonsTakeTouchesInAFingerSizedAreaThatStopsHalfWayToANeighbour) {
  world.screen.dpi = 160;
  world.input.minTouchDp = 48;
  std::vector<std::string> pressed;
  auto small = [&](Node& parent, const std::string& name, Vec2 pos) -> Node& {
    Node& b = Box(parent, name, pos, {20, 20});
    b.AddButton().onClick = [&pressed, name] { pressed.push_back(name); };
    return b;
  };
  Node& left = small(view, "Left", {0, 0});
  small(view, "Right", {40, 0});  // own edges 10 and 30: the areas meet at 20
  Node& scaled = Box(view, "Scaled", {0, -100}, {0, 0});
  scaled.scale = {0.5f, 0.5f, 1};
  Node& half = small(scaled, "Half", {0, 0});  // 10 units on the screen

  EXPECT_EQ(Input::TouchSize(world, left), (Vec2{40, 48}));
  EXPECT_EQ(Input::TouchSize(world, half), (Vec2{96, 96}));  // local units, before the 0.5
  EXPECT_EQ(Input::TouchSize(world, scaled), (Vec2{0, 0}));  // not a button

  const struct {
    Vec2 at;
    const char* expected;  // nullptr: nothing clicked
  } taps[] = {
      {{-19, 0}, "Left"}, {{-21, 0}, nullptr}, {{19, 0}, "Left"},  {{21, 0}, "Right"},   {{0, 23}, "Left"},
      {{0, 25}, nullptr}, {{59, 0}, "Right"},  {{61, 0}, nullptr}, {{23, -100}, "Half"}, {{0, -125}, nullptr},
  };
  for (const auto& tap : taps) {
    pressed.clear();
    Click(tap.at);
    const std::vector<std::string> expected =
        tap.expected ? std::vector<std::string>{tap.expected} : std::vector<std::string>{};
    EXPECT_EQ(pressed, expected) << "at " << tap.at.x << ", " << tap.at.y;
  }

  // A layer on top still takes the touches its rectangle covers.
  Box(cover, "Shade", {0, 0}, {200, 400});
  pressed.clear();
  Click({15, 0});
  EXPECT_TRUE(pressed.empty());
}

TEST_F(InputTest, PointerHandlersOnAButtonsNodeGetDownAndUp) {
  Node& button = MakeButton(view, {0, 0});
  button.AddComponent<Pointer>(log);
  auto child = std::make_unique<Node>("Glow");
  child->size = {40, 40};
  child->AddImage();
  button.AddChild(std::move(child));  // the hit lands on the child, the parent handles it
  Click({0, 0});
  EXPECT_EQ(log, std::vector<std::string>({"down", "up"}));
  EXPECT_EQ(clicks, 1);
}

TEST_F(InputTest, ScreenPixelsMapToDesignUnitsThroughTheCamera) {
  world.camera.orthographicSize = 400;  // two design units per pixel on a 400-pixel screen
  MakeButton(view, {100, 0});
  world.input.Queue({PointerKind::Down, {150, 200}});
  world.input.Queue({PointerKind::Up, {150, 200}});
  Frames(1);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace vornix::test

namespace vornix::test {
namespace {

TEST_F(InputTest, NodesWaitingForDestructionTakeNoTouch) {
  MakeButton(view, {0, 0});
  Node& modal = Box(cover, "Modal", {0, 0}, {200, 400});
  int modalClicks = 0;
  modal.AddButton().onClick = [&] {
    ++modalClicks;
    world.Destroy(&modal);
  };
  // Two taps in one frame: the first closes the modal, the second reaches what is under it.
  Tap({0, 0}, PointerKind::Down);
  Tap({0, 0}, PointerKind::Up);
  Tap({0, 0}, PointerKind::Down);
  Tap({0, 0}, PointerKind::Up);
  Frames(1);
  EXPECT_EQ(modalClicks, 1);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace vornix::test
