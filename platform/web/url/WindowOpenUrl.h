#pragma once
// Opens an address in a new browser tab. Callers pass only addresses that went
// through the URL allow-list.
#include <string>

namespace vornix {

bool WindowOpenUrl(const std::string& url);

}  // namespace vornix
