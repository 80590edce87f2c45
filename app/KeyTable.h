#pragma once
// Every key and controller button the game takes, and what it does: the keys overlay,
// `--help` and the README all show this one table.
#include <array>
#include <string>
#include <string_view>

namespace vornix {

struct KeyRow {
  std::string_view keys;
  std::string_view action;
};

inline constexpr std::array<KeyRow, 10> kKeyboardRows{{
    {"Space, Return", "Spin"},
    {"B", "Bet one more"},
    {"M", "Maximum bet"},
    {"I", "Game info"},
    {"S", "Statistics"},
    {"H", "Spin history"},
    {"F1, ?", "These keys"},
    {"Escape", "Close the top box, or quit"},
    {"F11, Alt+Return", "Fullscreen on or off"},
    {"Ctrl+Q", "Quit"},
}};

inline constexpr std::array<KeyRow, 5> kControllerRows{{
    {"A", "Spin"},
    {"X", "Bet one more"},
    {"Y", "Maximum bet"},
    {"B, Back", "As Escape"},
    {"Start", "Free credits"},
}};

// The table as plain text for the terminal, one "keys  action" line a row.
std::string KeyTableText();

}  // namespace vornix
