#pragma once
// The names of the game's keys, as the window reports them and a script's `key`
// command takes them ("Return" is another name for Enter).
#include <array>
#include <string_view>

namespace vornix {

inline constexpr std::array<std::string_view, 7> kGameKeyNames{"Space", "Enter", "Return", "B",
                                                               "M",     "I",     "S"};

}  // namespace vornix
