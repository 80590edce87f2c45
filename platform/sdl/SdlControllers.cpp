/*
 * Opens SDL game controllers as their added events arrive and closes them when they are removed or
 * the object ends. Handle is the way in: it takes events one at a time, keeps the list of open
 * controllers in step with what is plugged in, and turns button presses into names for the caller.
 */
#include "platform/sdl/SdlControllers.h"

#include <SDL.h>

#include <algorithm>

namespace vornix {

SdlControllers::SdlControllers() {
  _isReady = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  // Controllers already plugged in announce themselves with an added event, as
  // later ones do; Handle opens them.
}

SdlControllers::~SdlControllers() {
  for (void* controller : _open) SDL_GameControllerClose(static_cast<SDL_GameController*>(controller));
  // Runs after the controllers are closed, since quitting the subsystem first would leave the list
  // pointing at closed devices. Only a successful init is paired with a quit, because SDL counts
  // them.
  if (_isReady) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlControllers::OpenDevice(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  // SDL returns the same pointer for a controller that is already open, so the search keeps each
  // one in the list, and in Count, once.
  if (controller && std::find(_open.begin(), _open.end(), controller) == _open.end())
    _open.push_back(controller);
}

bool SdlControllers::Handle(const SDL_Event& e, std::vector<std::string>& buttons) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // For an added event `which` is a device index, the kind of number OpenDevice needs.
      OpenDevice(e.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      // `which` is the instance id here.
      std::erase_if(_open, [&](void* c) {
        auto* controller = static_cast<SDL_GameController*>(c);
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)) != e.cdevice.which)
          return false;
        SDL_GameControllerClose(controller);
        return true;
      });
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
      switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_A:
          buttons.push_back("A");
          break;
        case SDL_CONTROLLER_BUTTON_B:
          buttons.push_back("B");
          break;
        case SDL_CONTROLLER_BUTTON_X:
          buttons.push_back("X");
          break;
        case SDL_CONTROLLER_BUTTON_Y:
          buttons.push_back("Y");
          break;
        case SDL_CONTROLLER_BUTTON_BACK:
          buttons.push_back("Back");
          break;
        case SDL_CONTROLLER_BUTTON_START:
          buttons.push_back("Start");
          break;
        default:
          break;
      }
      return true;
    default:
      return false;
  }
}

}  // namespace vornix
