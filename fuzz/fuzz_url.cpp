// The URL allow-list on any bytes: whatever passes is an https address with a host or
// a store web page, short, UTF-8 and free of spaces, controls and direction marks.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/text/Utf8.h"
#include "platform/url/AllowListUrlOpener.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string url(reinterpret_cast<const char*>(data), size);
  std::string reason;
  const auto target = vornix::AllowListUrlOpener::Resolve(url, &reason);
  if (!target) {
    if (reason.empty()) __builtin_trap();
    return 0;
  }
  if (url.size() > vornix::AllowListUrlOpener::kMaxLength || !vornix::IsValidUtf8(url)) __builtin_trap();
  std::size_t pos = 0;
  while (pos < target->size()) {
    const auto c = vornix::NextCodePoint(*target, pos);
    if (!c || *c == ' ' || vornix::IsControlOrDirection(*c)) __builtin_trap();
  }
  std::string scheme = target->substr(0, 8);
  for (char& ch : scheme)
    if (ch >= 'A' && ch <= 'Z') ch = char(ch - 'A' + 'a');
  if (scheme != "https://") __builtin_trap();
  return 0;
}
