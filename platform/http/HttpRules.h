#pragma once
// The rules every HTTP client keeps, whatever does the transfer: only https addresses
// are fetched, and a body has a cap.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/http/HttpClient.h"

namespace vornix::http {

// True when `url` starts with "https://", the scheme in any case.
bool IsHttps(const std::string& url);

// A request already finished as refused when `url` is not https; null when it may go.
std::shared_ptr<HttpRequest> RefuseUnlessHttps(const std::string& url);

// The cap of one body: the request's own, else the client's body limit.
std::size_t BodyCap(const HttpGetOptions& options, const HttpLimits& limits);

// Whether `bytes` of body (announced or received so far) pass `cap`.
inline bool IsOverCap(std::uint64_t bytes, std::size_t cap) {
  return bytes > cap;
}

// The reason a body over its cap gives.
std::string OverCapReason(std::size_t cap);

}  // namespace vornix::http
