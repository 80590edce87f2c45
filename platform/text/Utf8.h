#pragma once
// Checks on outside text: well-formed UTF-8, and the characters that change how text
// around them is shown or split (controls, bidirectional marks, line separators).
#include <cstddef>
#include <optional>
#include <string_view>

namespace vornix {

// The code point of the well-formed UTF-8 sequence at `pos`, moving `pos` past it;
// nullopt (and `pos` unchanged) for a malformed, overlong or surrogate sequence.
std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& pos);

bool IsValidUtf8(std::string_view text);

// C0 and C1 controls, DEL, the bidirectional marks, embeddings, overrides and
// isolates, and the line and paragraph separators.
bool IsControlOrDirection(char32_t c);

// Outside text fit for one line of a message: at most `maxBytes` bytes of it (longer
// text is cut and ends in "..."), every control or direction character and every byte
// that is not UTF-8 shown as \xNN.
std::string Printable(std::string_view text, std::size_t maxBytes = 60);

}  // namespace vornix
