/*
 * Pins down the order in which a world calls its components and how frame time turns into fixed
 * steps. Probe, Builder and Stage write each hook they receive into the fixture's log, and the
 * tests compare that log with an exact list. The FixedStepAccumulator tests need no world: they
 * feed it frame times and check the steps returned and the share of a step left over.
 */
#include "tests/engine/EngineFixture.h"

namespace vornix::test {
namespace {

using Log = std::vector<std::string>;

TEST_F(EngineTest, HooksRunCreateAtAttachThenStartBeforeFirstStepsAndFrame) {
  Node& root = world.CreateRoot("Root");
  root.AddComponent<Probe>(log, "a");
  EXPECT_EQ(log, Log({"a.create"}));
  // A 5 ms frame is exactly one fixed step, so each hook shows up once. The default sixtieth of a
  // second would log three or four steps.
  Frames(1, 0.005);
  EXPECT_EQ(log, Log({"a.create", "a.start", "a.fixed", "a.frame"}));
  Frames(1, 0.005);
  EXPECT_EQ(log, Log({"a.create", "a.start", "a.fixed", "a.frame", "a.fixed", "a.frame"}));
}

TEST_F(EngineTest, InactiveNodesGetNoHooksUntilActivated) {
  Node& root = world.CreateRoot("Root");
  Node& child = *root.AddChild(std::make_unique<Node>("Child"));
  child.AddComponent<Probe>(log, "c");
  // Only the root is switched off. The child's own flag stays on, so this shows that an inactive
  // parent silences the nodes below it.
  root.SetActive(false);
  Frames(2);
  EXPECT_EQ(log, Log({"c.create"}));
  world.SendPause(true);
  EXPECT_EQ(log, Log({"c.create"}));
  root.SetActive(true);
  log.clear();
  Frames(1, 0.005);
  world.SendPause(true);
  world.SendPause(false);
  EXPECT_EQ(log, Log({"c.start", "c.fixed", "c.frame", "c.pause", "c.resume"}));
}

// A component created by another's start hook starts in the same frame.
class Builder : public Component {
 public:
  explicit Builder(Log& log) : _log(log) {}
  void OnStart() override {
    // Logged before the child is added, because attaching the Probe writes "built.create" at once.
    _log.push_back("builder.start");
    node().AddChild(std::make_unique<Node>("Built"))->AddComponent<Probe>(_log, "built");
  }

 private:
  Log& _log;
};

TEST_F(EngineTest, ComponentsBuiltInAStartHookStartBeforeTheFirstStep) {
  world.CreateRoot("Root").AddComponent<Builder>(log);
  Frames(1, 0.005);
  EXPECT_EQ(log, Log({"builder.start", "built.create", "built.start", "built.fixed", "built.frame"}));
}

// One frame in the engine's order: pointer, start, fixed steps, frame, tasks, destruction, listeners.
class Stage : public Component {
 public:
  explicit Stage(Log& log) : _log(log) {}
  void OnStart() override {
    _log.push_back("start");
    // The task suspends at NextFrame, so its log entry appears one frame after the start.
    StartTask(Waiter());
  }
  void OnFixedStep() override { _log.push_back("fixed"); }
  void OnFrame() override { _log.push_back("frame"); }
  ~Stage() override { _log.push_back("destroyed"); }
  Task Waiter() {
    co_await NextFrame();
    _log.push_back("task");
  }

 private:
  Log& _log;
};

TEST_F(EngineTest, OneFrameRunsItsStagesInOrder) {
  Node& root = world.CreateRoot("Root");
  Node& button = Box(root, "Button", {0, 0}, {50, 50});
  button.AddButton().onClick = [&] { log.push_back("pointer"); };
  world.OnEndOfFrame([&] { log.push_back("end"); });
  Node& holder = *root.AddChild(std::make_unique<Node>("Holder"));
  holder.AddComponent<Stage>(log);
  Frames(1, 0.005);  // start, fixed, frame; the task waits for the next frame
  log.clear();
  Tap({0, 0}, PointerKind::Down);
  Tap({0, 0}, PointerKind::Up);
  // Taps are only queued until RunFrame, so replacing the handler here still affects them. The
  // holder is destroyed during the pointer stage, yet its step, frame and task still run, since
  // destruction waits for its own stage.
  button.GetButton()->onClick = [&] {
    log.push_back("pointer");
    world.Destroy(&holder);
  };
  Frames(1, 0.005);
  EXPECT_EQ(log, Log({"pointer", "fixed", "frame", "task", "destroyed", "end"}));
}

TEST(FixedStepAccumulator, StepsPerFrameFollowTheAccumulatedTime) {
  struct Case {
    const char* name;
    std::vector<double> frames;
    std::vector<int> steps;
  };
  const auto repeat = [](double frame, size_t n) { return std::vector<double>(n, frame); };
  // A step is 5 ms. Sixtieths leave 1.67 ms, then 3.33 ms, and the third frame reaches 20 ms and
  // runs four. Frames of 4 ms add up to 4, 8, 7, 6, 5 and 4 ms, so the first and last run none.
  const Case cases[] = {
      {"eighths", repeat(0.125, 3), {25, 25, 25}},
      {"sixtieths", repeat(1.0 / 60.0, 6), {3, 3, 4, 3, 3, 4}},
      {"one step", repeat(0.005, 3), {1, 1, 1}},
      {"short frames", repeat(0.004, 6), {0, 1, 1, 1, 1, 0}},
      {"empty frames", repeat(0.0, 2), {0, 0}},
      {"stalls", repeat(2.0, 2), {66, 66}},  // catch-up capped at a third of a second
      // 4 ms waiting plus the capped 333.3333 ms make 67 steps, of which 66 run; the
      // remainder is dropped but for 2.3333 ms, so a short frame after it runs none.
      {"short frame after a stall", {0.004, 2.0, 0.001}, {0, 66, 0}},
  };
  for (const auto& c : cases) {
    // Each case starts with a new accumulator, since time left over from one would shift the
    // counts of the next.
    FixedStepAccumulator acc;
    std::vector<int> got;
    for (double frame : c.frames) got.push_back(acc.Advance(frame));
    EXPECT_EQ(got, c.steps) << c.name;
  }
}

TEST(FixedStepAccumulator, TheShareOfAStepLeftFollowsTheFrames) {
  struct Case {
    const char* name;
    std::vector<double> frames;
    std::vector<double> fractions;  // after each frame
  };
  // For example, 12 ms runs two steps and leaves 2 ms, or 0.4 of a step. Adding 21 ms makes 23 ms,
  // which runs four and leaves 3 ms, or 0.6. The third sixtieth must leave about 0, so a sum
  // rounded to just under 20 ms must not count as a nearly full step.
  const Case cases[] = {
      {"sixtieths", std::vector<double>(3, 1.0 / 60.0), {1.0 / 3.0, 2.0 / 3.0, 0}},
      {"12 ms then 21 ms", {0.012, 0.021}, {0.4, 0.6}},
      {"a stall keeps only the part of a step beyond the cap", {2.0}, {0.66666}},
  };
  for (const auto& c : cases) {
    FixedStepAccumulator acc;
    for (size_t i = 0; i < c.frames.size(); ++i) {
      acc.Advance(c.frames[i]);
      EXPECT_NEAR(acc.StepFraction(), c.fractions[i], 1e-6) << c.name << ", frame " << i;
    }
  }
}

// A sixtieth has no exact binary form, so 6000 frames would reveal any rounding error that builds
// up into a lost or extra step.
TEST(FixedStepAccumulator, SixtyFramesOfASixtiethMakeExactlyTwoHundredSteps) {
  FixedStepAccumulator acc;
  int total = 0;
  for (int second = 0; second < 100; ++second)
    for (int i = 0; i < 60; ++i) total += acc.Advance(1.0 / 60.0);
  EXPECT_EQ(total, 20000);
}

}  // namespace
}  // namespace vornix::test
