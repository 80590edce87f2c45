#pragma once
// The long-run share of spins played inside a lucky streak. Whether a streak starts
// depends on the credits and the spin count, so this one figure needs whole sessions:
// a player at one bet from the first spin on, starting with 1,000 credits and taking
// 1,000 free credits whenever the credits no longer cover a spin, every spin drawn and
// paid as the game does it.
#include <cstdint>

#include "tools/math/Simulation.h"

namespace vornix::math {

inline constexpr long long kStartCredits = 1000;
inline constexpr long long kRefillCredits = 1000;

// The mean share over kStreams sessions of `spinsPerSession` spins each, with the
// standard error of that mean from the spread between the sessions.
Estimate SimulateStreakShare(std::uint64_t seed, int bet, long long spinsPerSession, int threads);

}  // namespace vornix::math
