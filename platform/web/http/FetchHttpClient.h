/*
 * Get starts a transfer that the client owns, and Poll finishes its request or, when the caller
 * has let the request go, drops and so stops the transfer.
 */
#pragma once
// HTTP GET in the browser (emscripten's fetch); see FetchHttpClient.cpp.
#include <memory>
#include <vector>

#include "platform/http/HttpClient.h"

namespace vornix {

class FetchHttpClient : public HttpClient {
 public:
  explicit FetchHttpClient(HttpLimits limits = {});
  ~FetchHttpClient() override;
  FetchHttpClient(const FetchHttpClient&) = delete;
  FetchHttpClient& operator=(const FetchHttpClient&) = delete;

  std::shared_ptr<HttpRequest> Get(const std::string& url, HttpGetOptions options = {}) override;
  void Poll() override;
  const HttpLimits& Limits() const override { return _limits; }
  std::size_t Running() const override { return _transfers.size(); }

 private:
  struct Transfer;

  HttpLimits _limits;
  // Held by pointer because the fetch's userData points at the Transfer, which must not move when
  // the vector grows.
  std::vector<std::unique_ptr<Transfer>> _transfers;
};

}  // namespace vornix
