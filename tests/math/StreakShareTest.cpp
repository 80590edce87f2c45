// The long-run share of spins in a streak: the published figures against a fresh
// simulation of shorter sessions.
#include <gtest/gtest.h>

#include "game/odds/StreakShare.h"
#include "tools/math/StreakShare.h"

namespace vornix::math {
namespace {

TEST(StreakShareTest, PublishedSharesAgreeWithAFreshSimulation) {
  // Sessions of 20,000 spins instead of the published 1,000,000: they carry more of a
  // session's start, where streaks come more often (the first 50 spins start one a
  // fifth of the time), and fewer of the long stretches a big win buys at high credits,
  // so they agree with the long run only to within a few per cent of the share. A
  // changed streak rule or payout moves the share far more.
  for (int bet = 1; bet <= 3; ++bet) {
    SCOPED_TRACE(bet);
    const Estimate fresh = SimulateStreakShare(2, bet, 20'000, 2);
    const StreakShareFigure& published = kStreakShare[bet - 1];
    EXPECT_NEAR(double(fresh.mean), published.share, 0.15 * published.share);
    EXPECT_LT(published.low, published.share);
    EXPECT_GT(published.high, published.share);
  }
  // The share grows with the bet: the same credits cover fewer spins, and a player near
  // empty is in a streak on every spin.
  EXPECT_LT(kStreakShare[0].high, kStreakShare[1].low);
  EXPECT_LT(kStreakShare[1].high, kStreakShare[2].low);
}

}  // namespace
}  // namespace vornix::math
