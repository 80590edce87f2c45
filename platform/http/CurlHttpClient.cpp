/*
 * Fetches https addresses with one curl easy handle per transfer, all driven by Poll(). Get()
 * builds a Transfer, links it weakly to the request it returns and adds it to the multi handle;
 * the body then arrives through Transfer::Write while Poll() runs. Poll() first discards transfers
 * whose request was dropped, lets curl work, then passes results to the requests still held. The
 * certificate store is filled on the first accepted Get() and shared by the transfers. Curl keeps
 * raw pointers into a Transfer, so its handle leaves the multi handle before the Transfer is
 * destroyed.
 */
#include "platform/http/CurlHttpClient.h"

#include <curl/curl.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <mutex>

#include "platform/http/HttpRules.h"

namespace vornix {
namespace {

// A certificate authority file is a few kilobytes; anything far larger is not one.
constexpr std::size_t kMaxCaFileBytes = 1024 * 1024;

void InitCurlOnce() {
  // curl_global_init has to come before other curl use, and the flag lets several clients be made
  // without repeating it.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

// The trusted authorities, read once: the system's and the optional extra ones.
// libcurl would otherwise parse the system's whole bundle on the main thread for
// every connection, a visible stall of a frame or two.
struct CurlHttpClient::Authorities {
  X509_STORE* store = nullptr;
  ~Authorities() { X509_STORE_free(store); }

  static CURLcode UseInContext(CURL*, void* sslContext, void* self) {
    // set1 takes a reference of its own, so freeing a connection's context does not free the
    // shared store.
    SSL_CTX_set1_cert_store(static_cast<SSL_CTX*>(sslContext), static_cast<Authorities*>(self)->store);
    return CURLE_OK;
  }
};

// Lives behind a unique_ptr because curl holds the addresses of the struct and of `errorText`;
// growing the vector must not move them.
struct CurlHttpClient::Transfer {
  CURL* easy = nullptr;
  std::weak_ptr<HttpRequest> request;
  std::vector<std::uint8_t> body;
  std::size_t maxBytes = 0;
  std::function<bool(std::span<const std::uint8_t>)> acceptSoFar;
  std::string refusal;  // set when the body was refused while it arrived
  char errorText[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
  }

  // Checked piece by piece: a body over its limit ends the transfer at once.
  static size_t Write(char* data, size_t size, size_t count, void* self) {
    auto& t = *static_cast<Transfer*>(self);
    const size_t n = size * count;
    // Tested before the piece is appended. With a cap of 65536, 65000 bytes held and 1000 arriving
    // make 66000, so the piece is refused; exactly 65536 would pass.
    if (http::IsOverCap(t.body.size() + n, t.maxBytes)) {
      t.refusal = http::OverCapReason(t.maxBytes);
      // A count other than `n` makes curl end the transfer with a write error; FinishDone then
      // reports `refusal` instead of that general text.
      return 0;
    }
    t.body.insert(t.body.end(), data, data + n);
    if (t.acceptSoFar && !t.acceptSoFar(t.body)) {
      t.refusal = "the body was refused while it arrived";
      return 0;
    }
    return n;
  }
};

CurlHttpClient::CurlHttpClient(HttpLimits limits) : _limits(std::move(limits)) {
  InitCurlOnce();
  _multi = curl_multi_init();
}

// On the first request, so that a game that never asks pays nothing.
void CurlHttpClient::LoadAuthorities() {
  // One attempt per client: if the extra file fails to load, its error stays and later requests go
  // on with the system's authorities.
  if (_authorities) return;
  _authorities = std::make_unique<Authorities>();
  _authorities->store = X509_STORE_new();
  X509_STORE_set_default_paths(_authorities->store);
  if (_limits.caFile.empty()) return;

  std::ifstream in(_limits.caFile, std::ios::binary);
  if (!in) {
    _caFileError = "cannot read the certificate authority file " + _limits.caFile;
    return;
  }
  // One byte more than the limit, so a read that fills the buffer (1048577 bytes) shows the file
  // is too large without asking for its size.
  std::string pem(kMaxCaFileBytes + 1, '\0');
  in.read(pem.data(), static_cast<std::streamsize>(pem.size()));
  pem.resize(static_cast<std::size_t>(in.gcount()));
  if (pem.size() > kMaxCaFileBytes) {
    _caFileError = "the certificate authority file is over 1 MiB: " + _limits.caFile;
    return;
  }
  // The BIO reads from `pem` without copying it, so the string must stay alive and unchanged until
  // BIO_free.
  BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
  int added = 0;
  while (X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) {
    // The call returns 1 on success and the store keeps its own reference, so the certificate is
    // freed here either way.
    added += X509_STORE_add_cert(_authorities->store, cert);
    X509_free(cert);
  }
  BIO_free(bio);
  if (added == 0) _caFileError = "no PEM certificate in " + _limits.caFile;
}

CurlHttpClient::~CurlHttpClient() {
  // Curl wants this order: easy handles out of the multi handle, then cleaned up, then the multi
  // handle itself.
  for (auto& t : _transfers) curl_multi_remove_handle(_multi, t->easy);
  _transfers.clear();
  curl_multi_cleanup(_multi);
}

std::shared_ptr<HttpRequest> CurlHttpClient::Get(const std::string& url, HttpGetOptions options) {
  // The refused request is already done, so the caller handles it like any other failure and no
  // transfer is created.
  if (auto refused = http::RefuseUnlessHttps(url)) return refused;
  auto request = std::make_shared<HttpRequest>();
  auto t = std::make_unique<Transfer>();
  t->easy = curl_easy_init();
  t->request = request;
  t->maxBytes = http::BodyCap(options, _limits);
  t->acceptSoFar = std::move(options.acceptSoFar);
  CURL* e = t->easy;
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "https");
  // Set separately for redirects: an https address that redirects to http ends in an error.
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(_limits.maxRedirects));
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, _limits.connectTimeoutMs);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, _limits.totalTimeoutMs);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  // Keeps curl from using signals for its timeouts, which would disturb a process with threads.
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  // Stops a body whose announced length is over the cap before it arrives; Transfer::Write covers
  // lengths that are not announced.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->maxBytes));
  curl_easy_setopt(e, CURLOPT_USERAGENT, "vornix");
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::Write);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
  // Must run before CURLOPT_SSL_CTX_DATA is set below, which passes the pointer created here.
  LoadAuthorities();
  curl_easy_setopt(e, CURLOPT_CAINFO, nullptr);  // the store above stands in for curl's own
  curl_easy_setopt(e, CURLOPT_CAPATH, nullptr);
  curl_easy_setopt(e, CURLOPT_SSL_CTX_FUNCTION, &Authorities::UseInContext);
  curl_easy_setopt(e, CURLOPT_SSL_CTX_DATA, _authorities.get());
  if (curl_multi_add_handle(_multi, e) != CURLM_OK) {
    request->Finish(false, 0, {}, "the transfer could not be started");
    return request;
  }
  _transfers.push_back(std::move(t));
  return request;
}

void CurlHttpClient::Poll() {
  // Done before curl runs, so a dropped request gets no more data and its `acceptSoFar` is not
  // called again.
  Sweep();
  if (_transfers.empty()) return;
  int running = 0;
  curl_multi_perform(_multi, &running);
  FinishDone();
}

// Transfers whose request was dropped are cancelled.
void CurlHttpClient::Sweep() {
  std::erase_if(_transfers, [this](const std::unique_ptr<Transfer>& t) {
    if (!t->request.expired()) return false;
    curl_multi_remove_handle(_multi, t->easy);
    return true;
  });
}

void CurlHttpClient::FinishDone() {
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(_multi, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    auto it = std::find_if(_transfers.begin(), _transfers.end(),
                           [&](const std::unique_ptr<Transfer>& t) { return t->easy == msg->easy_handle; });
    if (it == _transfers.end()) continue;
    Transfer& t = **it;
    // Copied now, because curl's message is no longer valid once the handle is removed from the
    // multi handle.
    const CURLcode result = msg->data.result;
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    std::string error;
    // The most exact reason wins: our own refusal, then curl's error, then the status. A 404 is
    // CURLE_OK to curl and fails only at the last test.
    if (!t.refusal.empty())
      error = t.refusal;
    else if (result != CURLE_OK)
      error = t.errorText[0] ? t.errorText : curl_easy_strerror(result);
    else if (status < 200 || status > 299)
      error = "HTTP status " + std::to_string(status);
    const bool ok = error.empty();
    // The request may have been dropped since Sweep. A failed one gets an empty body, not the part
    // that arrived.
    if (auto request = t.request.lock())
      request->Finish(ok, status, ok ? std::move(t.body) : std::vector<std::uint8_t>{}, error);
    curl_multi_remove_handle(_multi, t.easy);
    // Last, because `t` refers into this element and its destructor cleans up the easy handle.
    _transfers.erase(it);
  }
}

std::unique_ptr<HttpClient> MakeSystemHttpClient(const HttpLimits& limits) {
  return std::make_unique<CurlHttpClient>(limits);
}

}  // namespace vornix
