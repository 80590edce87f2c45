// Reduced motion changes how a spin looks and how long it takes, never what it draws,
// pays or saves.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "game/Game.h"
#include "platform/random/SeededRandom.h"
#include "tests/support/GameHarness.h"
#include "tests/support/SqliteRows.h"

namespace vornix::test {
namespace {

// The seeded generator, with every draw written down: its range and what it gave.
class RecordedRandom : public Random {
 public:
  explicit RecordedRandom(std::uint64_t seed) : _random(seed) {}
  int Range(int a, int b) override {
    const int value = _random.Range(a, b);
    draws.push_back({a, b, value});
    return value;
  }
  std::vector<std::array<int, 3>> draws;

 private:
  SeededRandom _random;
};

struct PlayedRun {
  std::vector<std::array<int, 3>> draws;
  std::vector<std::vector<std::string>> tables;
  double spinSeconds = 0;  // game time from each press until its spin was settled
  int resultTextFrames = 0;
  bool isResultTextStill = true;  // at full size in every frame it showed
};

constexpr int kSpins = 25;  // the review prompt can only come after the 30th

PlayedRun Play(Motion motion) {
  PlayedRun run;
  const auto dataDir = TempDataDir();
  auto random = std::make_shared<RecordedRandom>(20261231);
  {
    LaunchOptions launch;
    launch.dataDir = dataDir.string();
    launch.ads = "none";
    launch.reducedMotion = motion == Motion::Reduced;
    GameHarness h(launch, random);
    h.Frames(1);
    Game& g = h.game();
    for (int spin = 0; spin < kSpins; ++spin) {
      const double pressed = h.world().time.gameTime;
      EXPECT_TRUE(h.Click("GameView/BG/Button Box/Spin Button"));
      for (int i = 0; i < 60 * 30 && g.isSpinning; ++i) {
        h.Frames(1);
        if (Node* text = g.show.Get()) {
          ++run.resultTextFrames;
          run.isResultTextStill = run.isResultTextStill && text->scale == Vec3(1, 1, 1);
        }
      }
      EXPECT_FALSE(g.isSpinning);
      run.spinSeconds += h.world().time.gameTime - pressed;
    }
  }
  run.draws = random->draws;
  for (const char* table : {"entries", "spin_statistics", "notifications"})
    run.tables.push_back(SqliteRows(dataDir / "preferences.sqlite", table));
  std::filesystem::remove_all(dataDir);
  return run;
}

TEST(ReducedMotionTest, SeededRunSavesTheSameStateFromTheSameDrawsInLessTime) {
  const PlayedRun full = Play(Motion::Full);
  const PlayedRun reduced = Play(Motion::Reduced);
  ASSERT_GT(full.draws.size(), size_t(kSpins) * 36);  // targets, stops and review rolls
  EXPECT_EQ(reduced.draws, full.draws);
  for (size_t t = 0; t < full.tables.size(); ++t) {
    SCOPED_TRACE(t);
    EXPECT_FALSE(full.tables[t].empty());
    EXPECT_EQ(reduced.tables[t], full.tables[t]);
  }
  std::cout << "game time of " << kSpins << " spins: " << full.spinSeconds << " s, with reduced motion "
            << reduced.spinSeconds << " s\n";
  EXPECT_LT(reduced.spinSeconds, full.spinSeconds / 2);
  // The result text stands still instead of popping in.
  EXPECT_GT(reduced.resultTextFrames, 0);
  EXPECT_TRUE(reduced.isResultTextStill);
  EXPECT_FALSE(full.isResultTextStill);
}

}  // namespace
}  // namespace vornix::test
