#pragma once
// The report as a table for people and as JSON for scripts.
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tools/math/MathReport.h"

namespace vornix::math {

// {"exact": [{bet, streak, machineRtp, machineHit, sixRtp}, ...],
//  "simulated": [{... plus machineRtpCi, machineHitCi, sixRtpCi as [low, high]}, ...]}
nlohmann::ordered_json ToJson(const MathReport& report);

std::string ToTable(const MathReport& report);

// printf into a string, for the report's lines (at most 511 bytes each).
template <class... Args>
std::string Format(const char* format, Args... args) {
  if constexpr (sizeof...(args) == 0) {
    return format;  // a text without numbers is no format
  } else {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
  }
}

inline const char* StreakText(bool isStreak) {
  return isStreak ? "yes" : "no";
}

// One line per disagreeing figure, for the error output.
std::string DescribeDisagreements(const std::vector<Disagreement>& disagreements, long double z);

}  // namespace vornix::math
