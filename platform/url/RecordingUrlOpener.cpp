/*
 * Appends each address to a list and reports success.
 */
#include "platform/url/RecordingUrlOpener.h"

namespace vornix {

bool RecordingUrlOpener::Open(const std::string& url) {
  _urls.push_back(url);
  return true;
}

}  // namespace vornix
