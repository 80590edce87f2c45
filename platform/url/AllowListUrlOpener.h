#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/url/UrlOpener.h"

namespace vornix {

// The one gate every address the game opens goes through. It hands on only
// "https://" addresses with a host and the two store forms
// "market://details?id=…" and "market://search?q=…", and nothing longer than
// 2048 bytes, nothing that is not UTF-8, and nothing holding spaces, controls,
// bidirectional marks or line separators; so a link from outside (the
// cross-promotion server's) can never reach a file, a script, another
// program's argument or a look-alike text. Plain "http://" is refused too.
// Every refusal goes to the log.
class AllowListUrlOpener : public UrlOpener {
 public:
  static constexpr std::size_t kMaxLength = 2048;

  // `open` does the real opening (the host's system call or a recorder); it sees
  // only addresses that passed the check, store forms as the store's web pages
  // when `isDesktop`, since a desktop has no store app. `log` gets one line per
  // refusal.
  AllowListUrlOpener(std::function<bool(const std::string&)> open,
                     std::function<void(std::string_view)> log = nullptr, bool isDesktop = true);

  bool Open(const std::string& url) override;

  // The address that would be opened for `url` on a desktop, or nothing when it is
  // refused (with the reason in `reason` when given).
  static std::optional<std::string> Resolve(const std::string& url, std::string* reason = nullptr);

 private:
  std::function<bool(const std::string&)> _open;
  std::function<void(std::string_view)> _log;
  bool _isDesktop;
};

}  // namespace vornix
