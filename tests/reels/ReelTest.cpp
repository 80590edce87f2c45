#include <array>
#include <string>
#include <vector>

#include "reels/Item.h"
#include "reels/Reel.h"
#include "tests/reels/ReelsFixture.h"

namespace vornix::test {
namespace {

// The first of the game's three strips.
constexpr std::array<int, 30> kStrip = {1, 0, 6, 0, 4, 0, 5, 0, 3, 0, 2, 0, 5, 0, 2,
                                        0, 3, 0, 4, 0, 5, 0, 3, 0, 2, 0, 4, 0, 6, 0};

class ReelTest : public ReelsTest {
 protected:
  struct Broken {
    int machine, gap, index;
    bool operator==(const Broken&) const = default;
  };
  struct Stopped {
    int machine, index;
    bool operator==(const Stopped&) const = default;
  };

  // A reel of machine 4, reel 2 (distinct numbers, so argument order shows).
  Reel& MakeReel(const std::string& name, int shift = 10, Motion motion = Motion::Full) {
    Reel& r = world.CreateRoot(name).AddComponent<Reel>(motion);
    r.InitReel(4, 2, kStrip, shift);
    r.SetCallback(
        [this](int m, int gap, int i) {
          broken.push_back({m, gap, i});
        },
        [this](int m, int i) {
          stopped.push_back({m, i});
        });
    return r;
  }
  static Item& Cell(const Reel& r, int position) { return *r.items.at(size_t(position)).Get(); }
  static float Y(const Reel& r, int position) { return Cell(r, position).node().position.y; }

  // SpinReel(0) turns the reel on in the next frame's task stage; a zero-length frame
  // gets it there without a fixed step.
  void StartSpinning(Reel& r) {
    r.SpinReel(0);
    world.RunFrame(0);
    ASSERT_TRUE(r.isSpinning);
  }
  // Spins and stops on the target, stepping until the reel reports it is at rest.
  void SpinAndStopAt(Reel& r, int target) {
    StartSpinning(r);
    r.StopReel(0, target);
    while (stopped.empty()) {
      Steps(1);
      ASSERT_LT(world.time.frameCount, 5000);
    }
  }
  void ReachFullSpeed(Reel& r) {
    StartSpinning(r);
    Steps(123);
    ASSERT_EQ(r.speed, Reel::FULL_SPEED);
  }
  // Steps one at a time until `done` holds; the count, or -1 after 100 steps.
  template <class Done>
  int StepsUntil(Done done) {
    for (int n = 1; n <= 100; ++n) {
      Steps(1);
      if (done()) return n;
    }
    return -1;
  }
  // Steps one at a time until the bottom cell wraps to the top; the count, or -1.
  int StepsToNextWrap(Reel& r, int limit = 50) {
    const Item* bottom = r.items.front().Get();
    for (int n = 1; n <= limit; ++n) {
      Steps(1);
      if (r.items.front().Get() != bottom) return n;
    }
    return -1;
  }
  static void ExpectAtRest(const Reel& r) {
    for (int i = 0; i < int(r.items.size()); ++i) {
      SCOPED_TRACE("list position " + std::to_string(i));
      EXPECT_EQ(Cell(r, i).node().position, Vec3(0, float(i - 2) * 80.0f, 0));
    }
  }
  static void ExpectStripOrder(const Reel& r) {
    for (int i = 0; i + 1 < int(r.items.size()); ++i)
      EXPECT_EQ(Cell(r, i + 1).Index(), (Cell(r, i).Index() + 1) % 30) << "list position " << i;
  }

  std::vector<Broken> broken;
  std::vector<Stopped> stopped;
};

TEST_F(ReelTest, InitReelNamesCellsAndPutsTheShiftOnThePaylineRow) {
  struct Case {
    int shift;
    std::array<int, 3> rows;     // strip positions below, on and above the payline
    std::array<int, 3> symbols;  // their symbols
  };
  const Case cases[] = {
      {10, {9, 10, 11}, {0, 2, 0}},
      {0, {29, 0, 1}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    const std::string name = "Reel_0_" + std::to_string(c.shift);
    SCOPED_TRACE(name);
    Reel& r = MakeReel(name, c.shift);
    ASSERT_EQ(r.items.size(), 30u);
    EXPECT_EQ(r.node().Children().size(), 30u);
    EXPECT_FALSE(r.isSpinning);
    for (int row = 0; row < 3; ++row) {
      const Item& cell = Cell(r, row);  // the initial stack starts one row below the payline
      const Node& at = cell.node();
      EXPECT_EQ(at.position, Vec3(0, float(row - 1) * 80.0f, 0));
      EXPECT_EQ(cell.Index(), c.rows[row]);
      EXPECT_EQ(cell.Type(), c.symbols[row]);
      EXPECT_EQ(at.name, name + "_" + std::to_string(c.rows[row]));
      ASSERT_NE(at.GetImage(), nullptr);
      ASSERT_NE(at.GetImage()->sprite, nullptr);
      EXPECT_EQ(at.GetImage()->sprite->path, "Images/item_" + std::to_string(c.symbols[row]));
      EXPECT_EQ(at.size, Vec2(80, 60 + c.symbols[row]));  // native size of that picture
      EXPECT_EQ(at.scale, Vec3(0.95f, 0.95f, 0.95f));
    }
    ExpectStripOrder(r);
    EXPECT_EQ(Y(r, 29), 28 * 80.0f);
  }
}

TEST_F(ReelTest, WindUpRisesThenReachesFullSpeedAfter123Steps) {
  Reel& r = MakeReel("Reel_0_0");
  StartSpinning(r);
  EXPECT_EQ(r.speed, -600.0f);
  float highest = Y(r, 1);
  for (int step = 1; step <= 123; ++step) {
    Steps(1);
    highest = std::max(highest, Y(r, 1));
    if (step == 22) {
      EXPECT_LT(r.speed, 0.0f);
    }
    if (step == 23) {
      EXPECT_GT(r.speed, 0.0f);
    }
    if (step == 122) {
      EXPECT_LT(r.speed, Reel::FULL_SPEED);
    }
  }
  EXPECT_EQ(r.speed, Reel::FULL_SPEED);
  EXPECT_NEAR(highest, 32.27f, 0.05f);  // the cell on the payline row rose first
}

TEST_F(ReelTest, WithoutTargetSpinsForeverOnePositionPerSevenStepPitch) {
  Reel& r = MakeReel("Reel_0_0");
  ReachFullSpeed(r);
  ASSERT_GT(StepsToNextWrap(r), 0);
  for (int pitch = 0; pitch < 60; ++pitch) {
    SCOPED_TRACE("pitch " + std::to_string(pitch));
    const int payline = Cell(r, 2).Index();
    ASSERT_EQ(StepsToNextWrap(r), 7);
    EXPECT_EQ(Cell(r, 2).Index(), (payline + 1) % 30);
    ExpectAtRest(r);  // every pitch ends on a detent
  }
  Steps(2000);
  EXPECT_TRUE(r.isSpinning);
  EXPECT_EQ(r.speed, Reel::FULL_SPEED);
  EXPECT_EQ(r.StopAt(), -1);
  EXPECT_TRUE(stopped.empty());
  ExpectStripOrder(r);
}

TEST_F(ReelTest, BrokenGapCountsFromTheCellBelowThePayline) {
  struct Case {
    const char* name;
    bool spinning;
    int offset;  // target relative to the cell at list position 2
    int gap;
  };
  const Case cases[] = {
      {"target on list position 2", true, 0, 1},
      {"target one above", true, 1, 2},
      {"target far", true, 17, 18},
      {"target on list position 1", true, 29, 0},
      {"laid out, target on the payline row", false, 29, 0},
  };
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    broken.clear();
    Reel& r = MakeReel("Reel_1_" + std::to_string(k++));
    if (c.spinning) {
      ReachFullSpeed(r);
      ASSERT_GT(StepsToNextWrap(r), 0);
    }
    const int target = (Cell(r, 2).Index() + c.offset) % 30;
    r.StopReel(0, target);
    EXPECT_TRUE(broken.empty());  // only after the delay
    world.RunFrame(0);
    EXPECT_EQ(r.StopAt(), target);
    EXPECT_EQ(broken, std::vector<Broken>({{4, c.gap, 2}}));
  }
}

TEST_F(ReelTest, StopsInTheNextStepWhenTheTargetIsAlreadyOnListPosition2) {
  Reel& r = MakeReel("Reel_0_0");
  ReachFullSpeed(r);
  ASSERT_GT(StepsToNextWrap(r), 0);
  Steps(3);  // mid-pitch
  ASSERT_NE(Y(r, 2), 0.0f);
  r.StopReel(0, Cell(r, 2).Index());
  world.RunFrame(0);
  ASSERT_EQ(broken.size(), 1u);
  EXPECT_TRUE(stopped.empty());
  Steps(1);
  EXPECT_EQ(stopped, std::vector<Stopped>({{4, 2}}));
  EXPECT_FALSE(r.isSpinning);
  EXPECT_EQ(r.StopAt(), -1);
  ExpectAtRest(r);  // snapped back from mid-pitch
}

TEST_F(ReelTest, ComesToRestWithTheTargetOnThePaylineTheStepAfterItArrives) {
  struct Case {
    const char* name;
    int offset;  // target relative to list position 2 when the stop is asked for
    bool beforeStart;
    int brakingSteps;  // from full speed; 0: not at full speed when braking began
  };
  const Case cases[] = {
      {"one cell away", 1, false, 7},
      {"two cells away", 2, false, 14},
      {"three cells away", 3, false, 14},
      {"most of the strip away", 25, false, 14},
      {"target taken before the reel started", 7, true, 0},
  };
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    stopped.clear();
    Reel& r = MakeReel("Reel_2_" + std::to_string(k++));
    int target = 0;
    if (c.beforeStart) {
      r.SpinReel(0.5f);
      target = (Cell(r, 2).Index() + c.offset) % 30;
      r.StopReel(0, target);
      world.RunFrame(0);
      EXPECT_FALSE(r.isSpinning);
      EXPECT_EQ(r.StopAt(), target);
    } else {
      ReachFullSpeed(r);
      ASSERT_GT(StepsToNextWrap(r), 0);
      target = (Cell(r, 2).Index() + c.offset) % 30;
      r.StopReel(0, target);
      world.RunFrame(0);
    }
    int arrivedAt = -1, stoppedAt = -1;
    for (int step = 1; step <= 3000 && stoppedAt < 0; ++step) {
      Steps(1);
      if (!r.isSpinning && !stopped.empty())
        stoppedAt = step;
      else if (arrivedAt < 0 && r.isSpinning && Cell(r, 2).Index() == target)
        arrivedAt = step;
    }
    ASSERT_GT(stoppedAt, 0);
    EXPECT_EQ(stoppedAt, arrivedAt + 1);
    // Braking starts two cells out, so from full speed it lasts two pitches of 7 steps.
    if (c.brakingSteps > 0) {
      EXPECT_NEAR(r.speed, Reel::FULL_SPEED - float(c.brakingSteps) * 0.005f * Reel::ACCELERATION, 0.01f);
    }
    EXPECT_EQ(stopped, std::vector<Stopped>({{4, 2}}));
    EXPECT_EQ(Cell(r, 2).Index(), target);
    EXPECT_EQ(r.StopAt(), -1);
    ExpectAtRest(r);
    ExpectStripOrder(r);
    Steps(50);
    EXPECT_EQ(stopped.size(), 1u);
  }
}

TEST_F(ReelTest, RunEffectHighlightsTheRowAtRestAndNothingWhileSpinning) {
  Reel& r = MakeReel("Reel_0_0");
  SpinAndStopAt(r, 5);
  struct Case {
    int adjust, position;
  };
  for (const Case c : {Case{0, 2}, Case{1, 3}, Case{-1, 1}}) {
    SCOPED_TRACE(c.adjust);
    r.RunEffect(c.adjust);
    EXPECT_TRUE(Cell(r, c.position).isRunningEffect);
  }
  EXPECT_FALSE(Cell(r, 4).isRunningEffect);

  Reel& spinning = MakeReel("Reel_0_1");
  StartSpinning(spinning);
  spinning.RunEffect(0);
  for (auto& weak : spinning.items) EXPECT_FALSE(weak->isRunningEffect);
}

TEST_F(ReelTest, SpinningAsksThePaylineHighlightToStopAfterItsLastRestart) {
  Reel& r = MakeReel("Reel_0_0");
  SpinAndStopAt(r, 5);
  r.RunEffect(0);
  Item& highlighted = Cell(r, 2);
  Steps(100);  // restarted 0.5 s before the spin
  StartSpinning(r);
  EXPECT_TRUE(highlighted.isStopRequested);
  Steps(261);  // 1.805 s since the restart, just past 1.8 after this frame's time
  EXPECT_TRUE(highlighted.isRunningEffect);
  EXPECT_NE(&Cell(r, 2), &highlighted);  // it moved on with the reel
  Steps(1);
  EXPECT_FALSE(highlighted.isRunningEffect);
  EXPECT_EQ(highlighted.node().scale, Vec3(1, 1, 1));
}

// Reduced motion: no wind-up, a quarter of each delay, and at most three cells to
// travel once the target is taken, wherever the target was; the stop is the same.
TEST_F(ReelTest, WithReducedMotionStartsStillSkipsAheadAndRestsOnTheSameTarget) {
  struct Case {
    const char* name;
    int offset;  // target relative to list position 2 when it is taken
  };
  const Case cases[] = {
      {"one cell away", 1}, {"three cells away", 3}, {"four cells away", 4},
      {"far", 17},          {"a whole turn", 29},
  };
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    stopped.clear();
    broken.clear();
    Reel& r = MakeReel("Reel_3_" + std::to_string(k++), 10, Motion::Reduced);
    // 0.1 s, a quarter of the delay, is 20 steps (21 with the sum's rounding).
    r.SpinReel(0.4f);
    const int started = StepsUntil([&] { return r.isSpinning; });
    EXPECT_TRUE(started == 20 || started == 21) << started;
    EXPECT_EQ(r.speed, 0.0f);
    const float startY = Y(r, 1);
    Steps(10);
    EXPECT_LE(Y(r, 1), startY);  // it never rises
    const int target = (Cell(r, 2).Index() + c.offset) % 30;
    r.StopReel(0.4f, target);
    const int taken = StepsUntil([&] { return !broken.empty(); });
    EXPECT_TRUE(taken == 20 || taken == 21) << taken;
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_LE((target - Cell(r, 2).Index() + 30) % 30, 3);
    EXPECT_EQ(broken[0].gap, (target - Cell(r, 1).Index() + 30) % 30);
    ExpectStripOrder(r);
    int passed = 0;  // cells that cross the payline row after the target was taken
    for (int step = 0; step < 400 && stopped.empty(); ++step) {
      const int payline = Cell(r, 2).Index();
      Steps(1);
      passed += Cell(r, 2).Index() != payline;
    }
    ASSERT_EQ(stopped, std::vector<Stopped>({{4, 2}}));
    EXPECT_LE(passed, 3);
    EXPECT_EQ(Cell(r, 2).Index(), target);
    ExpectAtRest(r);
    ExpectStripOrder(r);
  }
}

}  // namespace
}  // namespace vornix::test
