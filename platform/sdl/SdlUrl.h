#pragma once
// Opens an address with the desktop's handler (browser, store app). Callers pass only
// addresses that went through the URL allow-list.
#include <string>

namespace vornix {

bool SdlOpenUrl(const std::string& url);

}  // namespace vornix
