/*
 * Checks three overlay animations, Item's highlight, Effect's flash and Blink's glow, by stepping
 * a world by hand and reading scale, alpha and child nodes after chosen numbers of frames. Each
 * fixture puts one component on a root node created in the world and keeps a reference to it; the
 * component adds a child node as its overlay and reaches it through cover. Item and Effect measure
 * their run from RunEffect, while Blink takes its strength from the app's clock, so its expected
 * values count frames since the world began.
 */
#include <algorithm>
#include <string>

#include "reels/Blink.h"
#include "reels/Effect.h"
#include "reels/Item.h"
#include "tests/reels/ReelsFixture.h"

namespace vornix::test {
namespace {

// Precondition: the node exists and has an image, since both pointers are dereferenced here.
float Alpha(const Node* node) {
  return node->GetImage()->color.a;
}

class ItemTest : public ReelsTest {
 protected:
  Item& MakeItem() {
    Node& cell = world.CreateRoot("Reel_0_0_4");
    cell.AddImage();
    Item& made = cell.AddComponent<Item>();
    // Symbol 4 decides the picture that RunEffect loads, Images/item_4_on.
    made.SetItem(4, 4);
    return made;
  }
  Item& item = MakeItem();
};

TEST_F(ItemTest, RunEffectPutsTheSymbolsOnPictureFirstAndTransparent) {
  Node& cell = item.node();
  // An existing child makes the insertion order visible, because the overlay has to come before
  // it.
  cell.AddChild(std::make_unique<Node>("Other"));
  item.RunEffect();
  ASSERT_EQ(cell.Children().size(), 2u);
  const Node* overlay = cell.Children().front().get();
  EXPECT_EQ(item.cover.Get(), overlay);
  EXPECT_EQ(overlay->name, "Effect");
  EXPECT_EQ(overlay->GetImage()->sprite->path, "Images/item_4_on");
  // The fixture writes item_4_on as 255 × (195 + 3 × 4) = 255 × 207 pixels, and a third of that is
  // 85 × 69.
  EXPECT_EQ(overlay->size, Vec2(85, 69));
  EXPECT_EQ(overlay->position, Vec3(0, 0, 0));
  EXPECT_EQ(overlay->GetImage()->color, Color(1, 1, 1, 0));
  EXPECT_EQ(cell.Children().back()->name, "Other");
}

TEST_F(ItemTest, PulsesSizeAndOverlayTogetherEverySixTenthsOfASecond) {
  item.RunEffect();
  struct Case {
    int frames;  // of 0.05 s since the start
    float p;
  };
  int done = 0;
  for (const Case c : {Case{3, 0.5f}, Case{6, 1}, Case{9, 0.5f}, Case{12, 0}, Case{18, 1}}) {
    SCOPED_TRACE(c.frames);
    // The table holds totals, so only the difference from the previous case is run: 3, 3, 3, 3,
    // then 6 frames.
    Frames(c.frames - done, 0.05);
    done = c.frames;
    // p is a triangle wave: 6 frames are 0.3 s and give the peak, scale 1.05 and alpha 1; 12
    // frames are 0.6 s and bring back scale 1 and alpha 0.
    EXPECT_NEAR(item.node().scale.x, 1 + 0.05f * c.p, 1e-5f);
    EXPECT_NEAR(item.node().scale.y, 1 + 0.05f * c.p, 1e-5f);
    EXPECT_EQ(item.node().scale.z, 1.0f);
    EXPECT_NEAR(Alpha(item.cover.Get()), c.p, 1e-4f);
  }
}

TEST_F(ItemTest, StopRequestLetsTheHighlightRunOnePointEightSecondsFromItsRestart) {
  // Frames of 1/64 s: after 116 of them the highlight has run 1.8125 s, so the 117th
  // ends it.
  struct Case {
    const char* name;
    int requestAfter;  // frames since the restart
    int stillRunning;  // further frames with the highlight on
  };
  const Case cases[] = {
      {"asked at once", 0, 116},
      {"asked 0.5 s after the restart", 32, 84},
      {"asked after 1.8 s", 120, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    item.RunEffect();
    item.RunEffect();  // overlays pile up until the highlight ends
    Frames(c.requestAfter);
    item.StopEffect();
    EXPECT_TRUE(item.isStopRequested);
    // Time counts from the restart, not from the request: 32 frames before it and 84 after it make
    // 116. In the last case 120 frames are already past 1.8 s, yet the highlight goes only in the
    // next frame.
    Frames(c.stillRunning);
    EXPECT_TRUE(item.isRunningEffect);
    Frames(1);
    EXPECT_FALSE(item.isRunningEffect);
    EXPECT_TRUE(item.node().Children().empty());
    EXPECT_FALSE(item.cover);
    EXPECT_EQ(item.node().scale, Vec3(1, 1, 1));
    EXPECT_EQ(item.timerEffect, 0.0f);
  }
}

TEST_F(ItemTest, RestartClearsAStopRequest) {
  item.RunEffect();
  Frames(100);
  item.StopEffect();
  item.RunEffect();
  EXPECT_FALSE(item.isStopRequested);
  // 200 frames are 3.125 s, well past the 1.8 s at which a request still pending would have ended
  // the highlight.
  Frames(200);
  EXPECT_TRUE(item.isRunningEffect);
  EXPECT_EQ(item.node().Children().size(), 2u);
}

TEST_F(ItemTest, StopEffectWithoutHighlightDoesNothingAndTwiceEndsAtOnce) {
  // Ending a highlight resets the scale to 1, so an odd scale shows whether StopEffect touched the
  // node.
  item.node().scale = Vec3(2, 2, 2);
  item.StopEffect();
  EXPECT_FALSE(item.isStopRequested);
  EXPECT_EQ(item.node().scale, Vec3(2, 2, 2));

  item.RunEffect();
  Frames(5);
  item.StopEffect();
  EXPECT_TRUE(item.isRunningEffect);
  // Five frames are about 0.08 s, so the first request has to wait; the second finds it pending
  // and ends the highlight inside the call.
  item.StopEffect();
  EXPECT_FALSE(item.isRunningEffect);
  EXPECT_TRUE(item.isStopRequested);
  EXPECT_TRUE(item.node().Children().empty());
  EXPECT_EQ(item.node().scale, Vec3(1, 1, 1));
  Frames(5);
  EXPECT_EQ(item.node().scale, Vec3(1, 1, 1));
}

class EffectTest : public ReelsTest {
 protected:
  Effect& effect = world.CreateRoot("MachineCover_0").AddComponent<Effect>();
};

TEST_F(EffectTest, FlashesBetweenOneAndFiveTenthsForRepeatSecondsThenGoes) {
  for (int repeat : {2, 3, 5}) {
    SCOPED_TRACE(repeat);
    effect.RunEffect("Images/machine_cover_on", repeat);
    const Node* overlay = effect.cover.Get();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->name, "Effect");
    EXPECT_EQ(overlay->size, Vec2(300, 200));
    EXPECT_EQ(Alpha(overlay), 1.0f);
    // Frames of 1/64 s: the overlay is still there after repeat × 64 + 1 of them.
    float lowest = 1, highest = 0;
    // Alpha is sampled only after a frame has run, so the starting value of 1 checked above does
    // not count towards highest.
    for (int f = 0; f < repeat * 64 + 1; ++f) {
      Frames(1);
      // The raw overlay pointer is read next, so the overlay must be known to exist first.
      ASSERT_TRUE(effect.cover);
      lowest = std::min(lowest, Alpha(overlay));
      highest = std::max(highest, Alpha(overlay));
    }
    EXPECT_EQ(lowest, 0.1f);
    // A frame need not land on the peak, so highest may fall a little short of 0.5 but must not
    // pass it.
    EXPECT_NEAR(highest, 0.5f, 0.02f);
    EXPECT_LE(highest, 0.5f);
    // For repeat 2 the loop ran 129 frames, and this is the 130th.
    Frames(1);
    EXPECT_FALSE(effect.isRunningEffect);
    EXPECT_FALSE(effect.cover);
    EXPECT_TRUE(effect.node().Children().empty());
  }
}

TEST_F(EffectTest, StopEffectRemovesEveryOverlay) {
  effect.RunEffect("Images/machine_cover_on", 2);
  Frames(10);
  // A second run adds its own overlay beside the first and replaces the repeat count, 2 by 3.
  effect.RunEffect("Images/machine_cover_on", 3);
  EXPECT_EQ(effect.node().Children().size(), 2u);
  EXPECT_EQ(effect.times, 3);
  effect.StopEffect();
  EXPECT_TRUE(effect.node().Children().empty());
  EXPECT_FALSE(effect.isRunningEffect);
  EXPECT_EQ(effect.timer, 0.0f);
}

class BlinkTest : public ReelsTest {
 protected:
  Blink& MakeBlink() {
    Node& button = world.CreateRoot("Free Button");
    button.size = {100, 100};
    button.AddImage();
    button.AddButton();
    return button.AddComponent<Blink>();
  }
  Blink& blink = MakeBlink();
  const Node* Glow() const { return blink.cover.Get(); }
  void Pointer(PointerKind kind) {
    // World point (0, 0) lies on the button. The event is only queued, so a frame must run before
    // its effect can be checked.
    world.input.Queue({kind, world.camera.WorldToScreen(world.screen, {0, 0})});
  }
};

TEST_F(BlinkTest, StartsOnceWithOneTransparentGlow) {
  blink.StartBlink("Images/bt_free_fire");
  blink.StartBlink("Images/bt_free_fire");
  ASSERT_EQ(blink.node().Children().size(), 1u);
  EXPECT_EQ(Glow(), blink.node().Children().front().get());
  EXPECT_EQ(Glow()->name, kDefaultNodeName);
  EXPECT_EQ(Glow()->size, Vec2(120, 90));
  EXPECT_EQ(Alpha(Glow()), 0.0f);
  EXPECT_TRUE(blink.isBlinking);
}

TEST_F(BlinkTest, GlowFollowsTheClockNotTheStart) {
  Frames(16);  // blinking starts a quarter second after the app
  blink.StartBlink("Images/bt_free_fire");
  struct Case {
    int frame;  // of 1/64 s since the app started
    float alpha;
  };
  int at = 16;
  for (const Case c : {Case{17, 34 / 64.0f}, Case{32, 1}, Case{48, 0.5f}, Case{64, 0}, Case{80, 0.5f}}) {
    SCOPED_TRACE(c.frame);
    Frames(c.frame - at);
    at = c.frame;
    // Strength is a triangle over twice the clock's seconds, 1 at frame 32 and 0 at frame 64.
    // Frame 17 gives 2 × 17 / 64 = 34/64; counting from the start at frame 16 would give 2/64.
    EXPECT_FLOAT_EQ(Alpha(Glow()), c.alpha);
  }
}

TEST_F(BlinkTest, HoldingTheButtonHidesTheGlowUntilReleased) {
  blink.StartBlink("Images/bt_free_fire");
  Frames(16);
  ASSERT_FLOAT_EQ(Alpha(Glow()), 0.5f);
  Pointer(PointerKind::Down);
  Frames(1);
  EXPECT_TRUE(blink.isPaused);
  EXPECT_EQ(Alpha(Glow()), 0.0f);
  Frames(10);
  EXPECT_EQ(Alpha(Glow()), 0.0f);
  Pointer(PointerKind::Up);
  Frames(1);  // frame 28
  EXPECT_FALSE(blink.isPaused);
  // The clock ran on during the hold, so the glow comes back at 2 × 28 / 64 and not at the 0.5 it
  // had when pressed.
  EXPECT_FLOAT_EQ(Alpha(Glow()), 56 / 64.0f);
}

TEST_F(BlinkTest, PauseBeforeStartDoesNothingAndResumeAlwaysClears) {
  blink.PauseBlink();
  EXPECT_FALSE(blink.isPaused);
  // Set by hand, since PauseBlink leaves it false before a start.
  blink.isPaused = true;
  blink.ResumeBlink();
  EXPECT_FALSE(blink.isPaused);

  blink.StartBlink("Images/bt_free_fire");
  Frames(16);
  blink.PauseBlink();
  Frames(8);
  EXPECT_EQ(Alpha(Glow()), 0.0f);
  blink.ResumeBlink();
  Frames(1);
  // This is frame 16 + 8 + 1 = 25, hence 2 × 25 / 64.
  EXPECT_FLOAT_EQ(Alpha(Glow()), 50 / 64.0f);
}

// Reduced motion keeps every overlay for as long as before, at one strength: the
// highlight's picture fully on without the pulse, the cover at 0.3, the glow fully on.
TEST_F(ReelsTest, WithReducedMotionHighlightsCoversAndGlowStayStill) {
  Node& cell = world.CreateRoot("Reel_0_0_4");
  cell.AddImage();
  Item& item = cell.AddComponent<Item>(Motion::Reduced);
  item.SetItem(4, 4);
  Effect& cover = world.CreateRoot("MachineCover_0").AddComponent<Effect>(Motion::Reduced);
  Node& button = world.CreateRoot("Free Button");
  Blink& blink = button.AddComponent<Blink>(Motion::Reduced);
  item.RunEffect();
  cover.RunEffect("Images/machine_cover_on", 2);
  blink.StartBlink("Images/bt_free_fire");
  for (int f = 0; f < 2 * 64 + 1; ++f) {
    Frames(1);
    SCOPED_TRACE(f);
    ASSERT_TRUE(item.cover && cover.cover && blink.cover);
    ASSERT_EQ(cell.scale, Vec3(1, 1, 1));
    ASSERT_EQ(Alpha(item.cover.Get()), 1.0f);
    ASSERT_EQ(Alpha(cover.cover.Get()), 0.3f);
    ASSERT_EQ(Alpha(blink.cover.Get()), 1.0f);
  }
  Frames(1);
  EXPECT_FALSE(cover.cover);  // gone after its two seconds, as before
  item.StopEffect();
  EXPECT_TRUE(item.isRunningEffect);  // the stop still waits for the highlight's 1.8 s
  Frames(1);
  EXPECT_FALSE(item.isRunningEffect);
  blink.PauseBlink();
  Frames(1);
  EXPECT_EQ(Alpha(blink.cover.Get()), 0.0f);
}

}  // namespace
}  // namespace vornix::test
