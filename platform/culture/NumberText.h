#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/culture/Culture.h"

namespace vornix {

// Numbers as saved texts. Integers are written as plain ASCII digits with a
// leading "-" (std::to_string); they are read with optional surrounding white
// space and one leading sign ("+", "-" or the culture's minus sign), ASCII
// digits only. A text that does not parse, or overflows the type, is empty.
std::optional<std::int32_t> ParseInt32(std::string_view text, const Culture& culture);
std::optional<std::int64_t> ParseInt64(std::string_view text, const Culture& culture);

// Shortest text that reads back to the same float, with the culture's decimal
// separator ("3.5" in en_US, "3,5" in de_DE), "E" before an exponent and the
// culture's infinity and NaN symbols.
std::string FormatFloat(float value, const Culture& culture);

// Reads what FormatFloat writes (plus surrounding white space and a "+" or
// the culture's minus sign). Out of the float range reads as empty.
std::optional<float> ParseFloat(std::string_view text, const Culture& culture);

// A saved boolean ("True" or "False") read as a boolean text parse reads it:
// "true" or "false" in any case, with surrounding white space; anything else
// is empty.
std::optional<bool> ParseBoolean(std::string_view text);

}  // namespace vornix
