/*
 * Passes an address to SDL and turns its zero-on-success status into true.
 */
#include "platform/sdl/SdlUrl.h"

#include <SDL.h>

namespace vornix {

bool SdlOpenUrl(const std::string& url) {
  return SDL_OpenURL(url.c_str()) == 0;
}

}  // namespace vornix
