#pragma once
// HTTP GET on libcurl's multi interface. Nothing blocks: Poll() moves every transfer
// on and returns at once, so a slow or hostile server never holds up a frame.
// Only https is spoken, on the first address and across redirects; certificates are
// checked against the system's authorities plus an optional extra one.
#include <memory>
#include <string>
#include <vector>

#include "platform/http/HttpClient.h"

namespace vornix {

class CurlHttpClient : public HttpClient {
 public:
  explicit CurlHttpClient(HttpLimits limits = {});
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  std::shared_ptr<HttpRequest> Get(const std::string& url, HttpGetOptions options = {}) override;
  void Poll() override;
  const HttpLimits& Limits() const override { return _limits; }

  // Why the extra certificate authority could not be loaded (known after the first
  // request); empty when it was, or when none was named.
  const std::string& CaFileError() const { return _caFileError; }
  std::size_t Running() const override { return _transfers.size(); }

 private:
  struct Transfer;
  struct Authorities;

  void LoadAuthorities();
  void Sweep();
  void FinishDone();

  HttpLimits _limits;
  void* _multi = nullptr;  // CURLM
  std::vector<std::unique_ptr<Transfer>> _transfers;
  std::unique_ptr<Authorities> _authorities;
  std::string _caFileError;
};

}  // namespace vornix
