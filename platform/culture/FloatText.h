#pragma once
// Floats in the C form ("." and "e"), whichever standard library is underneath.
#include <optional>
#include <string>

namespace vornix {

// The shortest text that reads back to the same finite float, in fixed or
// exponent form, whichever is shorter (fixed on a tie): "3.5", "1e+10", "-0".
std::string ShortestFloatText(float value);

// Reads a whole text of the form [-]digits[.digits][e[+|-]digits]; empty when it
// is out of the float range.
std::optional<float> ReadFloatText(const std::string& text);

}  // namespace vornix
