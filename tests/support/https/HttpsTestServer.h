#pragma once
// A real HTTPS server on 127.0.0.1 for tests, with a certificate it makes itself.
// Each path is given an answer; the server can also be told to misbehave: a body
// that never ends, redirects anywhere, or accepting connections and never answering.
// Every connection it holds ends by itself within a few seconds, and all end when
// the server is destroyed.
#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vornix::test {

struct TestCertificate {
  std::string certificatePem;  // self-signed, for IP 127.0.0.1 and DNS localhost
  std::string privateKeyPem;
};
TestCertificate MakeSelfSignedCertificate();

struct HttpsAnswer {
  int status = 200;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  // Sends the head and `body`, then `filler` over and over without an end, pausing
  // between pieces.
  bool endless = false;
  int pauseMs = 0;
  std::string filler = std::string(1024, 'x');
};

class HttpsTestServer {
 public:
  HttpsTestServer();
  ~HttpsTestServer();
  HttpsTestServer(const HttpsTestServer&) = delete;
  HttpsTestServer& operator=(const HttpsTestServer&) = delete;

  // "https://127.0.0.1:PORT".
  std::string BaseUrl() const;
  // The certificate as a PEM file, to be trusted by the client.
  const std::filesystem::path& CaFile() const { return _caFile; }

  // Answers for a path (the part of the target before "?").
  void Answer(const std::string& path, HttpsAnswer answer);
  void Answer(const std::string& path, const std::string& body) { Answer(path, HttpsAnswer{200, body}); }
  void Redirect(const std::string& path, const std::string& location);
  // Accepts every new connection and never says a word on it.
  void SetSilent(bool silent) { _silent = silent; }

  // Request targets (path and query) in the order they came.
  std::vector<std::string> Requests() const;
  int RequestsFor(const std::string& path) const;
  void ClearRequests();

 private:
  void AcceptLoop();
  void Serve(int fd);
  HttpsAnswer AnswerFor(const std::string& target);

  std::filesystem::path _dir, _caFile;
  void* _context = nullptr;  // SSL_CTX
  int _listenFd = -1;
  int _port = 0;
  std::atomic<bool> _stop{false};
  std::atomic<bool> _silent{false};
  std::thread _acceptThread;
  mutable std::mutex _mutex;
  std::vector<std::thread> _connections;
  std::map<std::string, HttpsAnswer> _answers;
  std::vector<std::string> _requests;
};

// A real PNG of the given size, one bit a pixel, all black; deflate keeps even
// 20000 x 20000 small.
std::string BlackPng(int width, int height);

}  // namespace vornix::test
