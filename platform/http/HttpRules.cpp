/*
 * Holds the checks that do not depend on how bytes are moved: refusing an address before a
 * transfer exists, and choosing the cap for its body.
 */
#include "platform/http/HttpRules.h"

#include <algorithm>
#include <string_view>

namespace vornix::http {

bool IsHttps(const std::string& url) {
  constexpr std::string_view kScheme = "https://";
  if (url.size() < kScheme.size()) return false;
  return std::equal(kScheme.begin(), kScheme.end(), url.begin(),
                    [](char a, char b) { return a == (b >= 'A' && b <= 'Z' ? char(b - 'A' + 'a') : b); });
}

std::shared_ptr<HttpRequest> RefuseUnlessHttps(const std::string& url) {
  if (IsHttps(url)) return nullptr;
  auto request = std::make_shared<HttpRequest>();
  request->Finish(false, 0, {}, "only https addresses are fetched");
  return request;
}

std::size_t BodyCap(const HttpGetOptions& options, const HttpLimits& limits) {
  return options.maxBytes ? options.maxBytes : limits.maxBodyBytes;
}

std::string OverCapReason(std::size_t cap) {
  return "the body is larger than " + std::to_string(cap) + " bytes";
}

}  // namespace vornix::http
