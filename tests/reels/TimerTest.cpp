/*
 * Checks the countdown that Timer writes into a text node, with a clock moved by hand. SetTimer
 * takes the target, the node, the callback, a prefix and a format; later frames refresh the text
 * until the target is reached, and then the callback runs. Status is 0 before the first SetTimer,
 * 1 while counting and -1 once the target is reached.
 */
#include <chrono>
#include <string>
#include <vector>

#include "platform/clock/ManualClock.h"
#include "reels/Timer.h"
#include "tests/reels/ReelsFixture.h"

namespace vornix::test {
namespace {

using namespace std::chrono_literals;

class TimerTest : public ReelsTest {
 protected:
  Node& MakeLabel(const std::string& name) {
    Node& label = world.CreateRoot(name);
    label.AddText().text = "as built";
    return label;
  }
  // The clock moves, then a frame runs, as in a headless run.
  void Pass(std::chrono::milliseconds span) {
    // The remaining time comes from this clock and not from the frame's 1/60 s, so the clock must
    // move first for the frame to see it.
    clock.Advance(span);
    world.RunFrame(1.0 / 60.0);
  }
  std::string Shown() const { return label.GetText()->text; }
  Timer::Handler Count() {
    return [this] {
      ++calls;
      textAtCall.push_back(Shown());
    };
  }

  // Half a second into a whole second, so refreshes can be told from frames.
  ManualClock clock{TimePoint{} + std::chrono::hours(24 * 365 * 56) + 500ms};
  // Declared between clock and timer because members are built in order of declaration and the
  // timer needs both.
  Node& label = MakeLabel("HourlyTimer");
  Timer& timer = label.AddComponent<Timer>(clock);
  int calls = 0;
  std::vector<std::string> textAtCall;
};

TEST_F(TimerTest, TargetNotInTheFutureRunsTheCallbackAtOnceAndLeavesTheText) {
  // An offset of 0 covers the boundary: a target equal to now counts as reached.
  for (auto offset : {-5000ms, 0ms}) {
    SCOPED_TRACE(offset.count());
    calls = 0;
    timer.SetTimer(clock.UtcNow() + offset, &label, Count(), "", Timer::HOURS_MINUTES_SECONDS);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(timer.Status(), -1);
    EXPECT_EQ(Shown(), "as built");
    for (int i = 0; i < 5; ++i) Pass(1000ms);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Shown(), "as built");
  }
}

TEST_F(TimerTest, WritesThePrefixAndTheRemainingTimeInItsFormat) {
  struct Case {
    const char* format;
    const char* prefix;
    std::chrono::milliseconds left;
    const char* text;
  };
  // Fractions are cut off and larger units dropped: 3.9 s shows as 03, 24 h as 00, and the hour is
  // absent from minutes and seconds.
  const Case cases[] = {
      {Timer::MINUTES_SECONDS, "", 1h + 2min + 3s, "02:03"},
      {Timer::HOURS_MINUTES_SECONDS, "", 24h + 5s, "00:00:05"},
      {Timer::HOURS_MINUTES_SECONDS, "", 1h + 2min + 3900ms, "01:02:03"},
      {Timer::MINUTES_SECONDS, "Next Ad in ", 4min + 59s, "Next Ad in 04:59"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    timer.SetTimer(clock.UtcNow() + c.left, &label, nullptr, c.prefix, c.format);
    EXPECT_EQ(timer.Status(), 1);
    EXPECT_EQ(Shown(), c.text);
  }
}

TEST_F(TimerTest, RefreshesOnlyWhenTheClockEntersANewWholeSecond) {
  timer.SetTimer(clock.UtcNow() + 10s, &label, Count(), "", Timer::HOURS_MINUTES_SECONDS);
  EXPECT_EQ(Shown(), "00:00:10");
  Pass(400ms);  // 9.6 s left, same second of the clock
  EXPECT_EQ(Shown(), "00:00:10");
  Pass(200ms);  // 9.4 s left, next second
  EXPECT_EQ(Shown(), "00:00:09");
  // The clock reaches a whole second exactly, which counts as entering it; 8.5 s are left and show
  // as 08.
  Pass(900ms);
  EXPECT_EQ(Shown(), "00:00:08");
}

TEST_F(TimerTest, ReachingZeroEmptiesTheTextBeforeTheCallbackRunsOnce) {
  timer.SetTimer(clock.UtcNow() + 2s, &label, Count(), "", Timer::MINUTES_SECONDS);
  Pass(1000ms);
  EXPECT_EQ(Shown(), "00:01");
  EXPECT_EQ(calls, 0);
  Pass(1000ms);
  EXPECT_EQ(calls, 1);
  // The text was recorded inside the callback, so an empty string here proves the order.
  EXPECT_EQ(textAtCall, std::vector<std::string>({""}));
  EXPECT_EQ(timer.Status(), -1);
  for (int i = 0; i < 5; ++i) Pass(1000ms);
  EXPECT_EQ(calls, 1);
}

TEST_F(TimerTest, ResetIgnoredBeforeAnySetAndRestartsWithTheStoredSettings) {
  timer.Reset(clock.UtcNow() + 90s);
  EXPECT_EQ(timer.Status(), 0);
  Pass(2000ms);
  EXPECT_EQ(Shown(), "as built");

  // A target in the past still stores the node, callback, prefix and format that Reset uses below.
  timer.SetTimer(clock.UtcNow() - 1s, &label, Count(), "Next Ad in ", Timer::MINUTES_SECONDS);
  ASSERT_EQ(calls, 1);
  timer.Reset(clock.UtcNow() + 90s);
  EXPECT_EQ(timer.Status(), 1);
  EXPECT_EQ(Shown(), "Next Ad in 01:30");
  Pass(90000ms);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(Shown(), "");
}

TEST_F(TimerTest, KeepsCountingWithoutItsTextElement) {
  for (bool destroyed : {false, true}) {
    SCOPED_TRACE(destroyed ? "text destroyed" : "no text");
    calls = 0;
    Node& other = MakeLabel("DailyTimer");
    timer.SetTimer(
        clock.UtcNow() + 3s, destroyed ? &other : nullptr, [this] { ++calls; }, "",
        Timer::HOURS_MINUTES_SECONDS);
    // Destroyed in both rounds, so the lookup below holds even when the timer was never given this
    // node.
    Destroy(&other);
    Pass(1000ms);
    ASSERT_EQ(world.Find("DailyTimer"), nullptr);
    Pass(1000ms);
    Pass(1000ms);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Shown(), "as built");
  }
}

}  // namespace
}  // namespace vornix::test
