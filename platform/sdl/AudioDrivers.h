#pragma once
// Which of SDL's audio drivers the game asks for, and in what order.
#include <string>
#include <vector>

namespace vornix {

// PipeWire, PulseAudio, ALSA. Empty when SDL_AUDIODRIVER is set (the player's or a
// test's own choice is SDL's to read) and in the browser, which has one driver.
std::vector<std::string> AudioDriverOrder();

// ALSA writes its errors straight to stderr ("ALSA lib ..."), several lines for a
// machine without a sound card; they are dropped, since the game says in its own one
// line that it plays without sound.
void QuietAudioLibraryErrors();

}  // namespace vornix
