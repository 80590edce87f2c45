#pragma once

#include <string>
#include <vector>

#include "platform/url/UrlOpener.h"

namespace vornix {

// Test double: opens nothing and keeps every address it was asked for.
class RecordingUrlOpener : public UrlOpener {
 public:
  bool Open(const std::string& url) override;

  const std::vector<std::string>& Urls() const { return _urls; }

 private:
  std::vector<std::string> _urls;
};

}  // namespace vornix
