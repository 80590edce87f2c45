#include "platform/web/url/WindowOpenUrl.h"

#include <emscripten.h>

// "noopener": the opened page gets no handle back to the game's page.
// clang-format off
EM_JS(int, vornix_window_open, (const char* url), {
  try {
    window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
    return 1;
  } catch (e) {
    return 0;
  }
});
// clang-format on

namespace vornix {

bool WindowOpenUrl(const std::string& url) {
  return vornix_window_open(url.c_str()) != 0;
}

}  // namespace vornix
