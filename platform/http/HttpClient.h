#pragma once
// GET of texts and pictures from outside. Requests run in the background of the
// main thread: the host polls the client once a frame and a task waits for the
// result with `co_await Until([&] { return request->IsDone(); })`.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace vornix {

// Safety limits of every request; the defaults are sane for a banner and its picture.
struct HttpLimits {
  long connectTimeoutMs = 5000;  // TCP and TLS handshake
  long totalTimeoutMs = 10000;   // the whole transfer, redirects included
  int maxRedirects = 3;          // each one must stay on https
  std::size_t maxBodyBytes = 64 * 1024;
  std::size_t maxPictureBytes = 4 * 1024 * 1024;
  std::string caFile;  // an extra certificate authority to trust (PEM); empty: the system's only
};

// What a GET accepts. `acceptSoFar` sees the body received so far after every piece
// and may refuse it early (a picture whose header already shows it is unusable).
struct HttpGetOptions {
  std::size_t maxBytes = 0;  // 0: the body limit
  std::function<bool(std::span<const std::uint8_t>)> acceptSoFar;
};

class HttpRequest {
 public:
  bool IsDone() const { return _done; }
  // Done, an https answer in 200..299, and whole.
  bool Succeeded() const { return _done && _ok; }
  long Status() const { return _status; }
  // Why it failed, for the debug log.
  const std::string& Error() const { return _error; }
  const std::vector<std::uint8_t>& Body() const { return _body; }
  std::string BodyText() const { return {_body.begin(), _body.end()}; }

  // The client's side: a finished transfer.
  void Finish(bool ok, long status, std::vector<std::uint8_t> body, std::string error) {
    _done = true;
    _ok = ok;
    _status = status;
    _body = std::move(body);
    _error = std::move(error);
  }

 private:
  bool _done = false;
  bool _ok = false;
  long _status = 0;
  std::vector<std::uint8_t> _body;
  std::string _error;
};

class HttpClient {
 public:
  virtual ~HttpClient() = default;

  // Starts a GET. Dropping the returned request before it is done cancels it.
  virtual std::shared_ptr<HttpRequest> Get(const std::string& url, HttpGetOptions options = {}) = 0;
  // Moves every running transfer on without blocking and finishes those that ended.
  virtual void Poll() = 0;
  virtual const HttpLimits& Limits() const = 0;
  // Transfers under way.
  virtual std::size_t Running() const = 0;
};

// The platform's own client: libcurl on the desktop, the browser's fetch on the web.
std::unique_ptr<HttpClient> MakeSystemHttpClient(const HttpLimits& limits);

}  // namespace vornix
