// HTTP GET in the browser through emscripten's fetch. The browser follows
// redirects and checks certificates itself; the endpoint must allow the page's
// origin (CORS). What the client adds: https only, the time-out, and the body cap,
// enforced by aborting the request as soon as the announced or received length
// passes it. Results are handed over in Poll(), as on the desktop.
#include "platform/web/http/FetchHttpClient.h"

#include <emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>

#include "platform/http/HttpClient.h"
#include "platform/http/HttpRules.h"

// emscripten_fetch_close frees the fetch but leaves its request running, whose
// handlers would then write into the freed block: the request is stopped first.
// clang-format off
EM_JS(void, vornix_fetch_abort, (unsigned int id), {
  var xhr = Fetch.xhrs[id - 1];
  if (!xhr) return;
  xhr.onload = xhr.onerror = xhr.ontimeout = xhr.onprogress = xhr.onreadystatechange = null;
  xhr.abort();
});
// clang-format on

namespace vornix {

struct FetchHttpClient::Transfer {
  emscripten_fetch_t* fetch = nullptr;
  std::weak_ptr<HttpRequest> request;
  std::size_t maxBytes = 0;
  std::function<bool(std::span<const std::uint8_t>)> acceptSoFar;
  bool isOver = false;  // the fetch has answered (or was refused); the result waits for Poll
  bool ok = false;
  long status = 0;
  std::vector<std::uint8_t> body;
  std::string error;

  ~Transfer() { Close(); }

  void Close() {
    if (!fetch) return;
    fetch->userData = nullptr;  // closing reports an error for a request under way: nobody hears it
    if (fetch->readyState != 4) vornix_fetch_abort(fetch->id);
    emscripten_fetch_close(fetch);
    fetch = nullptr;
  }

  void End(bool succeeded, std::string why) {
    isOver = true;
    ok = succeeded;
    error = std::move(why);
  }

  static void OnSuccess(emscripten_fetch_t* fetch) {
    if (!fetch->userData) return;
    Transfer& t = *static_cast<Transfer*>(fetch->userData);
    if (t.isOver) return;  // already refused for its length
    t.status = fetch->status;
    if (http::IsOverCap(fetch->numBytes, t.maxBytes)) return t.End(false, http::OverCapReason(t.maxBytes));
    const auto* data = reinterpret_cast<const std::uint8_t*>(fetch->data);
    t.body.assign(data, data + fetch->numBytes);
    // The browser hands the body over whole, so it is judged whole.
    if (t.acceptSoFar && !t.acceptSoFar(t.body)) {
      t.body.clear();
      return t.End(false, "the body was refused");
    }
    t.End(true, {});
  }

  static void OnError(emscripten_fetch_t* fetch) {
    if (!fetch->userData) return;
    Transfer& t = *static_cast<Transfer*>(fetch->userData);
    if (t.isOver) return;  // already refused for its length
    t.status = fetch->status == static_cast<unsigned short>(-1) ? 0 : fetch->status;
    // Without a status the browser tells nothing more (its status text is stale then).
    if (t.status != 0)
      t.End(false, "HTTP status " + std::to_string(t.status));
    else
      t.End(false, "no answer: the request failed, timed out or was not allowed for this page");
  }

  // The announced length, then every piece received, against the cap.
  static void OnProgress(emscripten_fetch_t* fetch) {
    if (!fetch->userData) return;
    Transfer& t = *static_cast<Transfer*>(fetch->userData);
    if (t.isOver) return;
    const std::uint64_t received = fetch->dataOffset + fetch->numBytes;
    if (http::IsOverCap(fetch->totalBytes, t.maxBytes) || http::IsOverCap(received, t.maxBytes))
      t.End(false, http::OverCapReason(t.maxBytes));
  }
};

FetchHttpClient::FetchHttpClient(HttpLimits limits) : _limits(std::move(limits)) {}

FetchHttpClient::~FetchHttpClient() = default;

std::shared_ptr<HttpRequest> FetchHttpClient::Get(const std::string& url, HttpGetOptions options) {
  if (auto refused = http::RefuseUnlessHttps(url)) return refused;
  auto request = std::make_shared<HttpRequest>();
  auto t = std::make_unique<Transfer>();
  t->request = request;
  t->maxBytes = http::BodyCap(options, _limits);
  t->acceptSoFar = std::move(options.acceptSoFar);
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs = static_cast<unsigned long>(std::max(1L, _limits.totalTimeoutMs));
  attr.onsuccess = &Transfer::OnSuccess;
  attr.onerror = &Transfer::OnError;
  attr.onprogress = &Transfer::OnProgress;
  attr.userData = t.get();
  t->fetch = emscripten_fetch(&attr, url.c_str());
  if (!t->fetch) {
    request->Finish(false, 0, {}, "the transfer could not be started");
    return request;
  }
  _transfers.push_back(std::move(t));
  return request;
}

// Hands over what has ended and drops what nobody waits for any more (which stops it).
void FetchHttpClient::Poll() {
  std::erase_if(_transfers, [](const std::unique_ptr<Transfer>& t) {
    auto request = t->request.lock();
    if (!request) return true;
    if (!t->isOver) return false;
    request->Finish(t->ok, t->status, t->ok ? std::move(t->body) : std::vector<std::uint8_t>{}, t->error);
    return true;
  });
}

std::unique_ptr<HttpClient> MakeSystemHttpClient(const HttpLimits& limits) {
  return std::make_unique<FetchHttpClient>(limits);
}

}  // namespace vornix
