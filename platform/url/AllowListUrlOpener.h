#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/url/UrlOpener.h"

namespace vornix {

// Hands on only addresses of the market, https and http schemes that hold no
// spaces or control characters, so a link from outside can never reach a file,
// a script or another program's argument. A desktop has no store app, so the
// store's details and search addresses become its web pages.
class AllowListUrlOpener : public UrlOpener {
 public:
  // `open` does the real opening (the host's system call); it sees only
  // addresses that passed the check.
  explicit AllowListUrlOpener(std::function<bool(const std::string&)> open);

  bool Open(const std::string& url) override;

  // The address that would be opened for `url`, or nothing when it is refused.
  static std::optional<std::string> Resolve(const std::string& url);

 private:
  std::function<bool(const std::string&)> _open;
};

}  // namespace vornix
