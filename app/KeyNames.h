#pragma once
// The names of the game's keys, as the window reports them and a script's `key`
// command takes them ("Return" is another name for Enter, "Question" is "?").
#include <array>
#include <string_view>

namespace vornix {

inline constexpr std::array<std::string_view, 13> kGameKeyNames{
    "Space", "Enter", "Return", "B", "M", "I", "S", "H", "F1", "Question", "Escape", "F11", "Alt+Return"};

// The buttons of a game controller that a script's `button` command takes, and the
// key each one stands for ("Start" is a binding of its own: the free-credits panel).
struct ControllerButton {
  std::string_view button;
  std::string_view key;
};
inline constexpr std::array<ControllerButton, 6> kControllerButtons{
    {{"A", "Space"}, {"B", "Escape"}, {"X", "B"}, {"Y", "M"}, {"Back", "Escape"}, {"Start", "Start"}}};

}  // namespace vornix
