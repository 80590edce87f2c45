#pragma once
// One window per data folder: the running window listens on a Unix socket in
// $XDG_RUNTIME_DIR, named from a hash of the data folder, and a second copy asks it
// there to raise its window. Only the user's own socket is spoken to and only the
// user's own peers are answered; the one message is fixed, and anything else is
// dropped without an answer.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vornix {

inline constexpr std::string_view kRaiseMessage = "vornix raise window 1\n";
inline constexpr std::string_view kRaiseAnswer = "raised\n";

// "$XDG_RUNTIME_DIR/vornix-<16 hex of SHA-256 of the data folder>.sock"; nullopt,
// with the reason, when the runtime folder is unset or not the user's own (0700).
std::optional<std::filesystem::path> RaiseSocketPath(const std::filesystem::path& dataDir, std::string& why);

class RaiseListener {
 public:
  // Binds the socket (mode 0600). A socket file left by a copy that is gone (nobody
  // answers on it) is replaced; anything else in its place, or a socket of another
  // user, is left alone and nothing listens.
  static std::unique_ptr<RaiseListener> Listen(const std::filesystem::path& socket, std::string& error);
  ~RaiseListener();  // removes the socket file
  RaiseListener(const RaiseListener&) = delete;
  RaiseListener& operator=(const RaiseListener&) = delete;

  // How many peers asked with the fixed message since the last call, without waiting.
  // Peers are answered on a thread of the listener's own, so a copy busy with a long
  // frame (its first, loading everything) still answers in time. A peer that says
  // anything else, or is another user, or says nothing within a second, is closed
  // without an answer.
  int Poll() { return _asked.exchange(0); }

 private:
  struct Peer {
    int fd;
    std::string received;
    std::chrono::steady_clock::time_point since;
  };
  RaiseListener(int fd, int wake[2], std::filesystem::path socket);
  void Serve();
  void AnswerPeers();
  int _fd;
  int _wake[2];  // written to when the listener goes
  std::filesystem::path _socket;
  std::vector<Peer> _peers;  // the serving thread's alone
  std::atomic<int> _asked{0};
  std::thread _serving;
};

enum class RaiseAnswer { Raised, NoAnswer, Refused };

// Asks the copy listening on `socket` to raise its window, waiting up to `timeout`.
// Refused (with the reason) when the socket file is not the user's own socket.
RaiseAnswer AskToRaise(const std::filesystem::path& socket, std::chrono::milliseconds timeout,
                       std::string& why);

}  // namespace vornix
