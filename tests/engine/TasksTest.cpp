/*
 * Steps component coroutines through fixed frames and checks when each resumes, stops or is freed.
 * Runner's tasks write the steps they reach and the frame they resumed in, and the tests compare
 * these after moving the world on with Frames. A task runs at once up to its first wait, so checks
 * made before any frame see that part.
 */
#include "tests/engine/EngineFixture.h"

namespace vornix::test {
namespace {

// Sets a flag when its coroutine frame is destroyed.
struct FrameGuard {
  bool* destroyed;
  // Runs when the coroutine ends and also when it is destroyed while suspended, so the flag must
  // outlive the task.
  ~FrameGuard() { *destroyed = true; }
};

class Runner : public Component {
 public:
  long resumedFrame = -1;
  std::vector<std::string> steps;
  bool frameDestroyed = false;

  Task WaitSeconds(float s) {
    FrameGuard guard{&frameDestroyed};
    steps.emplace_back("before");
    co_await Seconds(s);
    resumedFrame = world().time.frameCount;
    steps.emplace_back("after");
  }
  Task Inner() {
    steps.emplace_back("inner.begin");
    co_await NextFrame();
    steps.emplace_back("inner.end");
  }
  Task Outer() {
    steps.emplace_back("outer.begin");
    StartTask(Inner());
    steps.emplace_back("outer.started");
    co_await NextFrame();
    steps.emplace_back("outer.end");
  }
};

class TasksTest : public EngineTest {
 protected:
  Runner& runner = world.CreateRoot("Root").AddComponent<Runner>();
};

TEST_F(TasksTest, HalfSecondWaitResumesInTheFirstFramePastIt) {
  Frames(1);  // started in frame 1, at game time 1/60
  runner.StartTask(runner.WaitSeconds(0.5f));
  EXPECT_EQ(runner.steps, std::vector<std::string>({"before"}));  // ran at once up to the wait
  // The wait ends at 1/60 + 0.5 = 31/60 s, and this stops at frame 30, or 30/60 s.
  Frames(29);
  EXPECT_EQ(runner.resumedFrame, -1);
  Frames(1);
  EXPECT_EQ(runner.resumedFrame, 31);
  EXPECT_TRUE(runner.frameDestroyed);
  EXPECT_EQ(world.tasks.Count(), 0u);
}

TEST_F(TasksTest, ZeroWaitNeverResumesInTheFrameThatStartedIt) {
  runner.StartTask(runner.WaitSeconds(0));
  EXPECT_EQ(runner.resumedFrame, -1);
  Frames(1);
  EXPECT_EQ(runner.resumedFrame, 1);
}

TEST_F(TasksTest, LongFramesResumeOnceTheWaitHasPassed) {
  runner.StartTask(runner.WaitSeconds(0.3f));
  // Two frames reach 0.25 s, short of 0.3; the third reaches 0.375.
  Frames(2, 0.125);
  EXPECT_EQ(runner.resumedFrame, -1);
  Frames(1, 0.125);
  EXPECT_EQ(runner.resumedFrame, 3);
}

TEST_F(TasksTest, TaskDiesWithItsComponent) {
  // Kept here and not in the runner, which is gone by the time they are read.
  bool destroyed = false, resumed = false;
  // Named, because the coroutine reads its captures through the lambda object, which must outlive
  // it.
  auto wait = [&]() -> Task {
    FrameGuard guard{&destroyed};
    co_await Seconds(0.1f);
    resumed = true;
  };
  runner.StartTask(wait());
  world.Destroy(&runner);
  EXPECT_FALSE(destroyed);  // deferred: the component lives until the end of the frame
  Frames(1);
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(world.tasks.Count(), 0u);
  Frames(20);
  EXPECT_FALSE(resumed);
}

TEST_F(TasksTest, TaskStartedInATaskRunsAtOnceAndBothResumeLater) {
  runner.StartTask(runner.Outer());
  // Inner reaches its wait before Outer does, yet Outer resumes first below: the order follows the
  // starts, not the waits.
  EXPECT_EQ(runner.steps, std::vector<std::string>({"outer.begin", "inner.begin", "outer.started"}));
  Frames(1);  // resumed in the order they were started
  EXPECT_EQ(runner.steps, std::vector<std::string>(
                              {"outer.begin", "inner.begin", "outer.started", "outer.end", "inner.end"}));
}

TEST_F(TasksTest, StoppedTaskNeverResumesAndReadsDone) {
  // Shorter than one 1/60 s frame, so without the stop the first frame would resume it.
  TaskHandle handle = runner.StartTask(runner.WaitSeconds(0.01f));
  EXPECT_FALSE(handle.IsDone());
  handle.Stop();
  EXPECT_TRUE(handle.IsDone());
  EXPECT_TRUE(runner.frameDestroyed);
  Frames(5);
  EXPECT_EQ(runner.resumedFrame, -1);
}

TEST_F(TasksTest, UntilResumesWhenTheResultArrives) {
  bool ready = false;
  int resumed = 0;
  auto wait = [&]() -> Task {
    co_await Until([&] { return ready; });
    ++resumed;
  };
  runner.StartTask(wait());
  Frames(3);
  EXPECT_EQ(resumed, 0);
  ready = true;
  Frames(1);
  EXPECT_EQ(resumed, 1);
}

}  // namespace
}  // namespace vornix::test
