#pragma once
// The report as a table for people and as JSON for scripts.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tools/math/MathReport.h"

namespace vornix::math {

// {"exact": [{bet, streak, machineRtp, machineHit, sixRtp}, ...],
//  "simulated": [{... plus machineRtpCi, machineHitCi, sixRtpCi as [low, high]}, ...]}
nlohmann::ordered_json ToJson(const MathReport& report);

std::string ToTable(const MathReport& report);

// One line per disagreeing figure, for the error output.
std::string DescribeDisagreements(const std::vector<Disagreement>& disagreements, long double z);

}  // namespace vornix::math
