/*
 * Runs a small HTTPS server on the loopback address, with a certificate made on the spot, whose
 * answers a test sets path by path. One thread accepts connections and gives each its own thread,
 * which does the TLS handshake, reads one request, looks up the answer and closes. The answer
 * table, the request log and the list of threads are shared under one mutex. An answer may be
 * endless, and the server may stay silent, but every connection ends when the server stops or its
 * time is up. BlackPng builds pictures of any size for such answers.
 */
#include "tests/support/https/HttpsTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <fstream>
#include <stdexcept>

namespace vornix::test {
namespace {

using SteadyClock = std::chrono::steady_clock;
// No connection is held longer than this, whatever it was told to do.
constexpr auto kMaxConnectionTime = std::chrono::seconds(20);

// Copies the text out, because the buffer belongs to the BIO and goes when the caller frees it.
std::string PemOf(BIO* bio) {
  char* data = nullptr;
  const long n = BIO_get_mem_data(bio, &data);
  return std::string(data, static_cast<std::size_t>(n));
}

// The certificate is both issuer and subject here, as it signs itself. X509_add_ext stores a copy,
// so the extension made here is freed at once.
void AddExtension(X509* cert, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  if (!ext) throw std::runtime_error("certificate extension");
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
}

std::string StatusText(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 302:
      return "Found";
    case 404:
      return "Not Found";
    default:
      return "Status";
  }
}

// The length counts the data alone, while the checksum covers type and data. An empty IEND chunk
// therefore has length 0 and a checksum over its four letters.
void AppendChunk(std::string& png, const char* type, const std::string& data) {
  const auto put32 = [&](std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) png += char((v >> shift) & 0xff);
  };
  put32(std::uint32_t(data.size()));
  std::string typed = std::string(type) + data;
  png += typed;
  put32(std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size()))));
}

}  // namespace

TestCertificate MakeSelfSignedCertificate() {
  EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
  if (!key) throw std::runtime_error("key generation");
  X509* cert = X509_new();
  // The field counts from zero, so 2 means X.509 version 3, the version that allows extensions.
  X509_set_version(cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert),
                   long(SteadyClock::now().time_since_epoch().count() & 0x7fffffff));
  // Valid from an hour ago, which leaves room for small clock differences, until a day from now.
  X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
  X509_set_pubkey(cert, key);
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                             -1, -1, 0);
  X509_set_issuer_name(cert, name);
  // Marked as an authority so that a client can load this same certificate as its trusted root.
  AddExtension(cert, NID_basic_constraints, "critical,CA:TRUE");
  AddExtension(cert, NID_key_usage, "critical,digitalSignature,keyCertSign");
  // The hash is taken from the public key, so the key must already be set.
  AddExtension(cert, NID_subject_key_identifier, "hash");
  // A client that connects by address checks it against the IP entry; a DNS entry wouldn't match
  // 127.0.0.1.
  AddExtension(cert, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
  // Comes last, since the signature covers all fields set above and a later change would break it.
  if (!X509_sign(cert, key, EVP_sha256())) throw std::runtime_error("certificate signature");

  TestCertificate out;
  BIO* certBio = BIO_new(BIO_s_mem());
  PEM_write_bio_X509(certBio, cert);
  out.certificatePem = PemOf(certBio);
  BIO_free(certBio);
  BIO* keyBio = BIO_new(BIO_s_mem());
  PEM_write_bio_PrivateKey(keyBio, key, nullptr, nullptr, 0, nullptr, nullptr);
  out.privateKeyPem = PemOf(keyBio);
  BIO_free(keyBio);
  X509_free(cert);
  EVP_PKEY_free(key);
  return out;
}

HttpsTestServer::HttpsTestServer() {
  signal(SIGPIPE, SIG_IGN);  // a client that hangs up must not end the test program
  // Process id and counter together keep the folders of several servers apart, within one program
  // and between programs running at once.
  static std::atomic<int> counter{0};
  _dir = std::filesystem::temp_directory_path() /
         ("vornix-https-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
  std::filesystem::create_directories(_dir);
  const TestCertificate certificate = MakeSelfSignedCertificate();
  _caFile = _dir / "ca.pem";
  // The temporary stream closes at the end of the statement, so the file is complete before a
  // client can ask for it.
  std::ofstream(_caFile) << certificate.certificatePem;

  SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
  BIO* certBio = BIO_new_mem_buf(certificate.certificatePem.data(), int(certificate.certificatePem.size()));
  X509* cert = PEM_read_bio_X509(certBio, nullptr, nullptr, nullptr);
  BIO* keyBio = BIO_new_mem_buf(certificate.privateKeyPem.data(), int(certificate.privateKeyPem.size()));
  EVP_PKEY* key = PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr);
  if (!cert || !key || SSL_CTX_use_certificate(ctx, cert) != 1 || SSL_CTX_use_PrivateKey(ctx, key) != 1)
    throw std::runtime_error("server certificate");
  // The context holds its own references to certificate and key, so these can go.
  X509_free(cert);
  EVP_PKEY_free(key);
  BIO_free(certBio);
  BIO_free(keyBio);
  _context = ctx;

  _listenFd = socket(AF_INET, SOCK_STREAM, 0);
  const int yes = 1;
  setsockopt(_listenFd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free one; getsockname reads the choice back below.
  addr.sin_port = 0;
  if (bind(_listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(_listenFd, 16) != 0)
    throw std::runtime_error("listen on 127.0.0.1");
  socklen_t len = sizeof addr;
  getsockname(_listenFd, reinterpret_cast<sockaddr*>(&addr), &len);
  _port = ntohs(addr.sin_port);
  // Started last, because the thread uses the listening socket and its connections use the TLS
  // context.
  _acceptThread = std::thread([this] { AcceptLoop(); });
}

// The order matters. The accept thread ends first, so no connection can be added; then the
// connection threads end, and only then is the context they use freed.
HttpsTestServer::~HttpsTestServer() {
  _stop = true;
  _acceptThread.join();
  close(_listenFd);
  std::vector<std::thread> connections;
  {
    std::lock_guard lock(_mutex);
    // The threads are moved out and joined without the lock, since one of them may still need it
    // in AnswerFor.
    connections.swap(_connections);
  }
  for (auto& t : connections) t.join();
  SSL_CTX_free(static_cast<SSL_CTX*>(_context));
  std::error_code ec;
  std::filesystem::remove_all(_dir, ec);
}

std::string HttpsTestServer::BaseUrl() const {
  return "https://127.0.0.1:" + std::to_string(_port);
}

// Replaces an earlier answer for the path. Give the path without a query, as lookups cut the query
// off.
void HttpsTestServer::Answer(const std::string& path, HttpsAnswer answer) {
  std::lock_guard lock(_mutex);
  _answers[path] = std::move(answer);
}

void HttpsTestServer::Redirect(const std::string& path, const std::string& location) {
  Answer(path, HttpsAnswer{302, "", {{"Location", location}}});
}

std::vector<std::string> HttpsTestServer::Requests() const {
  std::lock_guard lock(_mutex);
  return _requests;
}

int HttpsTestServer::RequestsFor(const std::string& path) const {
  std::lock_guard lock(_mutex);
  int n = 0;
  // "/cross/?id=1" counts for "/cross/". Without a question mark, find gives npos and substr keeps
  // the whole target.
  for (const auto& r : _requests)
    if (r.substr(0, r.find('?')) == path) ++n;
  return n;
}

void HttpsTestServer::ClearRequests() {
  std::lock_guard lock(_mutex);
  _requests.clear();
}

void HttpsTestServer::AcceptLoop() {
  while (!_stop) {
    pollfd p{_listenFd, POLLIN, 0};
    // Waits 20 ms at most, so a stop is noticed soon; a plain accept could block the destructor
    // until the next client came.
    if (poll(&p, 1, 20) <= 0) continue;
    const int fd = accept(_listenFd, nullptr, nullptr);
    if (fd < 0) continue;
    std::lock_guard lock(_mutex);
    _connections.emplace_back([this, fd] { Serve(fd); });
  }
}

// Logs the full target, query included, even when the reply is 404. The answer is returned as a
// copy, so sending it needs no lock and a test may change the table meanwhile.
HttpsAnswer HttpsTestServer::AnswerFor(const std::string& target) {
  std::lock_guard lock(_mutex);
  _requests.push_back(target);
  auto it = _answers.find(target.substr(0, target.find('?')));
  if (it == _answers.end()) return HttpsAnswer{404, "not here"};
  return it->second;
}

void HttpsTestServer::Serve(int fd) {
  const auto start = SteadyClock::now();
  const auto timeUp = [&] { return _stop || SteadyClock::now() - start > kMaxConnectionTime; };
  // The TCP connection stands but the TLS handshake is never answered, so the client's connect
  // succeeds and its wait begins after that.
  if (_silent) {
    while (!timeUp()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    close(fd);
    return;
  }
  // Reads and writes give up after 2 s, so a client that stalls can't hold this thread, and with
  // it the destructor, forever.
  timeval wait{2, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
  SSL* ssl = SSL_new(static_cast<SSL_CTX*>(_context));
  SSL_set_fd(ssl, fd);
  if (SSL_accept(ssl) == 1) {
    std::string head;
    char buffer[4096];
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 16384) {
      const int n = SSL_read(ssl, buffer, sizeof buffer);
      if (n <= 0) break;
      head.append(buffer, std::size_t(n));
    }
    // "GET /target HTTP/1.1"
    const auto first = head.find(' '), second = head.find(' ', first + 1);
    if (first != std::string::npos && second != std::string::npos) {
      // "GET /cross/?id=1 HTTP/1.1" gives "/cross/?id=1", the text between the first two spaces.
      const HttpsAnswer answer = AnswerFor(head.substr(first + 1, second - first - 1));
      std::string reply =
          "HTTP/1.1 " + std::to_string(answer.status) + " " + StatusText(answer.status) + "\r\n";
      for (const auto& [name, value] : answer.headers) reply += name + ": " + value + "\r\n";
      // An endless body has no length to announce; only the closing of the connection ends it.
      if (!answer.endless) reply += "Content-Length: " + std::to_string(answer.body.size()) + "\r\n";
      reply += "Connection: close\r\n\r\n";
      bool open = SSL_write(ssl, reply.data(), int(reply.size())) > 0;
      // Skipping an empty body leaves `open` true, so an endless answer goes straight on to its
      // filler.
      if (open && !answer.body.empty())
        open = SSL_write(ssl, answer.body.data(), int(answer.body.size())) > 0;
      while (answer.endless && open && !timeUp()) {
        open = SSL_write(ssl, answer.filler.data(), int(answer.filler.size())) > 0;
        if (answer.pauseMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(answer.pauseMs));
      }
    }
    SSL_shutdown(ssl);
  }
  SSL_free(ssl);
  close(fd);
}

// Compresses the picture row by row, so the raw pixels are never in memory as a whole.
std::string BlackPng(int width, int height) {
  std::string png("\x89PNG\r\n\x1a\n", 8);
  std::string header;
  for (std::uint32_t v : {std::uint32_t(width), std::uint32_t(height)})
    for (int shift = 24; shift >= 0; shift -= 8) header += char((v >> shift) & 0xff);
  // The explicit length is needed because the text contains zero bytes, at the first of which a
  // plain literal would end.
  header += std::string("\x01\x00\x00\x00\x00", 5);  // 1 bit, grey, deflate, no filter, no interlace
  AppendChunk(png, "IHDR", header);

  z_stream z{};
  deflateInit(&z, Z_BEST_COMPRESSION);
  // Eight pixels share a byte, rounded up: a width of 9 gives 1 + 2 bytes, a width of 20000 gives
  // 2501. All bits zero means black.
  const std::string row(1 + std::size_t(width + 7) / 8, '\0');  // filter byte, then the pixels
  std::string data;
  char out[65536];
  // One pass more than there are rows: the last feeds no input and finishes the stream.
  for (int y = 0; y <= height; ++y) {
    const bool last = y == height;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(row.data()));
    z.avail_in = last ? 0 : uInt(row.size());
    // A completely full output buffer may mean more is waiting, so deflate is called again until
    // some room is left.
    do {
      z.next_out = reinterpret_cast<Bytef*>(out);
      z.avail_out = sizeof out;
      deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
      data.append(out, sizeof out - z.avail_out);
    } while (z.avail_out == 0);
  }
  deflateEnd(&z);
  AppendChunk(png, "IDAT", data);
  AppendChunk(png, "IEND", "");
  return png;
}

}  // namespace vornix::test
