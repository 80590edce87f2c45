#pragma once
// A message in a small window of the game's own, drawn with one of its fonts, with an
// OK button. It stands in where SDL's message box cannot appear: that box needs zenity,
// or on X11 a core font of the normal width at 12 points, and many desktops (and any
// bare X server) have neither, so it fails there without showing anything.
#include <filesystem>
#include <string>

union SDL_Event;
struct SDL_Renderer;

namespace vornix {

// The message window's size in points.
inline constexpr int kMessageWindowWidth = 420;
inline constexpr int kMessageWindowHeight = 150;

struct MessageBox {
  int x = 0, y = 0, w = 0, h = 0;
  bool Contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

// Where the OK button sits in a message window drawn at that size (points or pixels:
// the layout scales with the width).
MessageBox MessageButtonBox(int width, int height);

// Whether the event closes the message: Return, Enter, Escape or Space, a left click
// released on the button (in window points), or the window's close button.
bool DismissesMessage(const SDL_Event& event, const MessageBox& button);

// Draws the message, wrapped and centred, over the renderer's whole output, with the OK
// button under it; false when the font cannot be loaded (nothing is drawn then).
bool DrawMessage(SDL_Renderer* renderer, const std::filesystem::path& font, const std::string& text);

// Opens the window, brings it to the front and waits until it is dismissed; false (with
// SDL's error set) when no window can be opened or the font cannot be loaded.
bool ShowMessageWindow(const std::string& title, const std::string& text, const std::filesystem::path& font);

}  // namespace vornix
