/*
 * Checks how Number shows an amount and counts up to a new one, by running fixed steps and reading
 * the label's text, the value and the handler calls. SetNumber writes at once and cancels a
 * running count-up; SetNumberWithAnimation starts one from the shown value or retargets it, with
 * an optional completion handler and an optional audio handler that runs at each increment. The
 * fixture's Recorder is such an audio handler and fills increments, while callbacks counts
 * completions.
 */
#include <string>
#include <vector>

#include "platform/culture/Culture.h"
#include "reels/Number.h"
#include "tests/reels/ReelsFixture.h"

namespace vornix::test {
namespace {

// Outlives every world of the program, as the host's culture does.
const Culture& Locale(const char* name) {
  static const Culture enUs("en_US"), deDe("de_DE");
  return std::string(name) == "de_DE" ? deDe : enUs;
}

class NumberTest : public ReelsTest {
 protected:
  Number& MakeNumber(const char* culture = "en_US") {
    Node& label = world.CreateRoot("Credits Number");
    label.AddText();
    return label.AddComponent<Number>(Locale(culture));
  }
  std::string Shown() const { return number.node().GetText()->text; }
  // The audio handler records the value shown at each increment and the step it came in.
  Number::Handler Recorder() {
    return [this] { increments.push_back({int(world.time.frameCount), number.Value()}); };
  }

  struct Increment {
    // Counted from the start of the world, so it matches the steps of a count-up only if no frame
    // ran before it.
    int step;
    std::int64_t value;
  };
  std::vector<Increment> increments;
  int callbacks = 0;
  Number& number = MakeNumber();
};

TEST_F(NumberTest, SetNumberWritesTheAmountInTheCulturesGrouping) {
  struct Case {
    const char* culture;
    std::int64_t value;
    const char* text;
  };
  for (const Case& c : {Case{"en_US", 1234567, "1,234,567"}, Case{"en_US", -1234, "-1,234"},
                        Case{"de_DE", 1234567, "1.234.567"}}) {
    SCOPED_TRACE(c.text);
    // One side is made a std::string so that the text is compared and not the addresses.
    Number& n = c.culture == std::string("en_US") ? number : MakeNumber(c.culture);
    n.SetNumber(c.value);
    EXPECT_EQ(n.node().GetText()->text, c.text);
    EXPECT_EQ(n.Value(), c.value);
  }
}

TEST_F(NumberTest, CountUpBy1001Takes29IncrementsOneEverySixSteps) {
  number.SetNumber(0);
  number.SetNumberWithAnimation(
      1001, [this] { ++callbacks; }, Recorder());
  // 29 increments × 6 steps = 174, so the last increment and the completion are both due by the
  // last of these steps.
  Steps(174);
  std::vector<std::int64_t> sizes;
  std::int64_t last = 0;
  for (auto& inc : increments) {
    sizes.push_back(inc.value - last);
    last = inc.value;
  }
  // The size depends on what is left: 1001 gives 321 and leaves 680, four 123s leave 188, three
  // 31s leave 95, five 13s leave 30, seven 3s leave 9, and those go one by one.
  const std::vector<std::int64_t> expected = {321, 123, 123, 123, 123, 31, 31, 31, 13, 13, 13, 13, 13, 3, 3,
                                              3,   3,   3,   3,   3,   1,  1,  1,  1,  1,  1,  1,  1,  1};
  EXPECT_EQ(sizes, expected);
  ASSERT_EQ(increments.size(), 29u);
  for (size_t i = 0; i < increments.size(); ++i) EXPECT_EQ(increments[i].step, 6 * int(i + 1));
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(Shown(), "1,001");
  Steps(60);
  EXPECT_EQ(increments.size(), 29u);
  EXPECT_EQ(callbacks, 1);
}

TEST_F(NumberTest, NotAboveTheShownValueShowsItAndRunsTheCallbackInsideTheCall) {
  struct Case {
    const char* name;
    std::int64_t target;
    const char* text;
  };
  for (const Case& c : {Case{"same value", 500, "500"}, Case{"lower value", 200, "200"}}) {
    SCOPED_TRACE(c.name);
    callbacks = 0;
    increments.clear();
    number.SetNumber(500);
    number.SetNumberWithAnimation(
        c.target, [this] { ++callbacks; }, Recorder());
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(Shown(), c.text);
    Steps(30);
    EXPECT_TRUE(increments.empty());
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(number.Value(), c.target);
  }
}

TEST_F(NumberTest, SecondCountUpRetargetsAndReplacesTheCompletionHandler) {
  for (bool secondHandler : {true, false}) {
    SCOPED_TRACE(secondHandler ? "new handler" : "no handler");
    int first = 0, second = 0;
    number.SetNumber(0);
    number.SetNumberWithAnimation(
        1000, [&] { ++first; }, Recorder());
    Steps(12);
    // 12 steps are two increments; with 1000 left the first is 123, not the 321 that 1001 gives.
    ASSERT_EQ(number.Value(), 246);
    // Giving nullptr still drops the first handler, so an old completion cannot fire for the new
    // target.
    number.SetNumberWithAnimation(1500, secondHandler ? Number::Handler([&] { ++second; }) : nullptr);
    Steps(600);
    EXPECT_EQ(number.Value(), 1500);
    EXPECT_EQ(Shown(), "1,500");
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, secondHandler ? 1 : 0);
  }
}

TEST_F(NumberTest, AudioHandlerIsKeptWhenACountUpGivesNone) {
  int earlier = 0, given = 0;
  number.SetAudio([&] { ++earlier; });
  number.SetNumberWithAnimation(20);  // four 3s, then eight 1s
  Steps(600);
  EXPECT_EQ(earlier, 12);
  // The new handler replaces the stored one, and 20 to 25 takes five increments of 1.
  number.SetNumberWithAnimation(25, nullptr, [&] { ++given; });
  Steps(600);
  EXPECT_EQ(earlier, 12);
  EXPECT_EQ(given, 5);
}

TEST_F(NumberTest, SetNumberDuringACountUpStopsItWithoutTheCompletionHandler) {
  number.SetNumber(0);
  number.SetNumberWithAnimation(
      1000, [this] { ++callbacks; }, Recorder());
  Steps(12);
  ASSERT_EQ(increments.size(), 2u);
  number.SetNumber(5);
  Steps(600);
  EXPECT_EQ(increments.size(), 2u);
  EXPECT_EQ(callbacks, 0);
  EXPECT_EQ(Shown(), "5");
}

TEST_F(NumberTest, CompletionHandlerMayStartTheNextCountUp) {
  // The first handler replaces itself and then still reads its own capture.
  const std::string tag(64, 'x');
  std::string seen;
  number.SetNumber(0);
  number.SetNumberWithAnimation(5, [this, tag, &seen] {
    ++callbacks;
    // This replaces the handler that is now running, so Number has to keep the running one alive
    // until it returns; otherwise tag would be read after its destruction.
    number.SetNumberWithAnimation(10, [this] { callbacks += 10; });
    seen = tag;
  });
  Steps(600);
  EXPECT_EQ(number.Value(), 10);
  // 1 from the completion at 5 and 10 from the one at 10.
  EXPECT_EQ(callbacks, 11);
  EXPECT_EQ(seen, tag);
}

}  // namespace
}  // namespace vornix::test
