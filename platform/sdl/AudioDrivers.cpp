#include "platform/sdl/AudioDrivers.h"

#include <cstdlib>

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace vornix {

std::vector<std::string> AudioDriverOrder() {
#ifdef __EMSCRIPTEN__
  return {};
#else
  if (const char* chosen = std::getenv("SDL_AUDIODRIVER"); chosen && *chosen) return {};
  return {"pipewire", "pulseaudio", "alsa"};
#endif
}

#ifndef __EMSCRIPTEN__
namespace {
// libasound's snd_lib_error_handler_t.
void DropAlsaError(const char*, int, const char*, int, const char*, ...) {}
using SetAlsaErrorHandler = int (*)(void (*)(const char*, int, const char*, int, const char*, ...));
}  // namespace
#endif

void QuietAudioLibraryErrors() {
#ifndef __EMSCRIPTEN__
  // SDL loads libasound itself when it tries ALSA; loading it first (the same copy
  // SDL gets) lets the handler be set before any device is opened. The library stays
  // loaded for the life of the process, as it would for SDL.
  static void* const alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
  if (!alsa) return;
  if (auto set = reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
    set(&DropAlsaError);
#endif
}

}  // namespace vornix
