#pragma once
// The PAR sheet: for each bet and each way the targets are drawn (outside and inside a
// lucky streak), what every paytable line pays and how often it comes, and what a spin
// of the six machines returns, how widely it spreads and how often it reaches each win
// tier of the celebration. All of it exact, from the game's own rules.
#include <array>
#include <string>
#include <vector>

#include "game/odds/Figures.h"

namespace vornix::math {

// The win tiers' multiples of the stake, as shipped (celebration.bigWin, hugeWin, megaWin).
using TierMultiples = std::array<int, 3>;
inline constexpr TierMultiples kShippedTiers{15, 50, 150};

inline constexpr long double kVolatilityZ = 1.645;  // two-sided 90 %

struct ParLine {
  std::string name;             // the symbols, e.g. "2x seven + 1x super"
  int pay = 0;                  // line win at the bet, before identical lines multiply
  long double probability = 0;  // per machine
};

struct ParTier {
  std::string name;      // "below BIG WIN", "BIG WIN", "HUGE WIN", "MEGA WIN"
  int fromMultiple = 0;  // of the stake; the tier lasts up to the next one's
  long double probability = 0;
};

struct ParTable {
  Figures figures;               // machine RTP, machine hit, six-machine RTP (return)
  std::vector<ParLine> lines;    // the paytable's lines in its order, then "no win"
  long double spinHit = 0;       // P(the spin pays anything)
  long double variance = 0;      // of the spin's paid win, in units of the stake squared
  long double fourthMoment = 0;  // central, in units of the stake to the fourth
  std::vector<ParTier> tiers;    // below the first tier, then each tier
  long double StandardDeviation() const;
  long double VolatilityIndex() const { return kVolatilityZ * StandardDeviation(); }
};

// Bet 1..3, outside then inside a streak: the same order as the math report.
std::vector<ParTable> BuildParSheet(const TierMultiples& tiers = kShippedTiers);

// A simulated spread against the exact one: the sample variance of `spins` simulated
// spins lies within z standard errors of the exact variance, its error estimated from
// the exact fourth moment.
struct SpreadCheck {
  long double simulated = 0, low = 0, high = 0;  // standard deviations, in stakes
  bool Holds() const { return low <= simulated && simulated <= high; }
};
SpreadCheck CheckSpread(const ParTable& table, long double simulatedSd, long long spins, long double z);

std::string ParText(const std::vector<ParTable>& sheet);
// One row per figure: bet,streak,table,item,pay,probability,value. The "line" rows and
// the "tier" rows of one bet and streak state each sum to probability 1.
std::string ParCsv(const std::vector<ParTable>& sheet);

}  // namespace vornix::math
