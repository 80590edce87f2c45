#pragma once
// Game controllers through SDL's game controller API: every controller plugged in,
// at start or later, is opened; its button presses come back by their names ("A",
// "B", "X", "Y", "Back", "Start").
#include <string>
#include <vector>

union SDL_Event;

namespace vornix {

class SdlControllers {
 public:
  SdlControllers();  // without a controller subsystem, nothing ever comes
  ~SdlControllers();
  SdlControllers(const SdlControllers&) = delete;
  SdlControllers& operator=(const SdlControllers&) = delete;

  // True when the event was a controller's; a pressed button is added to `buttons`.
  bool Handle(const SDL_Event& event, std::vector<std::string>& buttons);
  int Count() const { return int(_open.size()); }

 private:
  void OpenDevice(int deviceIndex);
  bool _isReady = false;
  std::vector<void*> _open;  // SDL_GameController*
};

}  // namespace vornix
