/*
 * Lets a second start of the program find the running copy and ask it to raise its window. Both
 * sides derive the same socket path with RaiseSocketPath; the running copy passes it to
 * RaiseListener::Listen, the newcomer to AskToRaise. The listener's own thread accepts peers,
 * collects their bytes and answers, and _asked is what it hands over to the caller of Poll. The
 * answer therefore means that the request was counted, not that the window has already moved. Both
 * sides check the owner of the socket file and the user at the other end.
 */
#include "app/RaiseSocket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/crypto/Sha256.h"

namespace vornix {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr auto kPeerPatience = std::chrono::seconds(1);

// Call it directly after the failing call, before anything else can overwrite errno.
std::string SystemError(const char* what) {
  return std::string(what) + ": " + std::strerror(errno);
}

// False when the path does not fit with its closing NUL. sun_path holds 108 bytes on Linux, so 107
// characters pass and 108 do not; "/run/user/1000/vornix-<16 hex>.sock" takes 43.
bool ToAddress(const fs::path& socket, sockaddr_un& address) {
  address = {};
  address.sun_family = AF_UNIX;
  const std::string text = socket.string();
  if (text.size() >= sizeof(address.sun_path)) return false;
  std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
  return true;
}

// Empty when `socket` is a socket file of this user; else why not.
std::string WhyNotOurs(const fs::path& socket) {
  // lstat does not follow links, so a symlink to a socket is refused as not being a socket.
  struct stat info {};
  if (::lstat(socket.c_str(), &info) != 0) return SystemError(socket.c_str());
  if (!S_ISSOCK(info.st_mode)) return socket.string() + " is not a socket";
  if (info.st_uid != ::getuid()) return socket.string() + " belongs to another user";
  return {};
}

int NewSocket() {
  return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
}

// The kernel supplies these credentials, not the peer's messages. A failed query counts as a
// stranger.
bool IsOwnPeer(int fd) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

// Connects without waiting past the deadline; -1 when nobody answers there.
int Connect(const fs::path& socket, Clock::time_point deadline) {
  sockaddr_un address;
  if (!ToAddress(socket, address)) return -1;
  const int fd = NewSocket();
  if (fd < 0) return -1;
  // The caller owns the returned descriptor and must close it.
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
  if (errno == EAGAIN || errno == EINPROGRESS) {
    const int left =
        int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
    pollfd p{fd, POLLOUT, 0};
    int error = 0;
    socklen_t size = sizeof error;
    if (left > 0 && ::poll(&p, 1, left) == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 &&
        error == 0)
      return fd;
  }
  ::close(fd);
  return -1;
}

}  // namespace

std::optional<fs::path> RaiseSocketPath(const fs::path& dataDir, std::string& why) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime) {
    why = "XDG_RUNTIME_DIR is not set";
    return std::nullopt;
  }
  struct stat info {};
  // Any group or other permission bit refuses the folder: 0700 & 077 is 0, while 0750 & 077 leaves
  // 050.
  if (::stat(runtime, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid() ||
      (info.st_mode & 077) != 0) {
    why = std::string("XDG_RUNTIME_DIR ") + runtime + " is not a folder of this user's alone";
    return std::nullopt;
  }
  std::error_code ec;
  // Resolves relative paths and links, so that different spellings of one folder lead to the same
  // socket. The folder need not exist yet.
  fs::path folder = fs::weakly_canonical(fs::absolute(dataDir, ec), ec);
  if (ec) folder = dataDir;
  // Sixteen hex digits keep the file name equally short however long the data folder's path is,
  // which matters for the limit in ToAddress.
  const std::string hash = Sha256Hex(AsBytes(folder.string())).substr(0, 16);
  return fs::path(runtime) / ("vornix-" + hash + ".sock");
}

std::unique_ptr<RaiseListener> RaiseListener::Listen(const fs::path& socket, std::string& error) {
  sockaddr_un address;
  if (!ToAddress(socket, address)) {
    error = "the socket path is too long: " + socket.string();
    return nullptr;
  }
  struct stat info {};
  if (::lstat(socket.c_str(), &info) == 0) {
    if (const std::string why = WhyNotOurs(socket); !why.empty()) {
      error = why;
      return nullptr;
    }
    // Our own socket: a copy still answering there keeps it; one that is gone left it.
    if (const int live = Connect(socket, Clock::now() + std::chrono::milliseconds(200)); live >= 0) {
      ::close(live);
      // The probe sent no message, so the copy there sees the connection end and drops it without
      // counting a request.
      error = "another copy listens on " + socket.string();
      return nullptr;
    }
    ::unlink(socket.c_str());
  }
  const int fd = NewSocket();
  if (fd < 0) {
    error = SystemError("socket");
    return nullptr;
  }
  // Made 0600 from the start: nobody else may connect even for a moment.
  const mode_t previous = ::umask(0177);
  // The mode comes out as 0777 & ~0177 = 0600. The umask belongs to the whole process, so the old
  // one is put back right after.
  const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::umask(previous);
  if (!bound || ::listen(fd, 4) != 0) {
    // Read before close, which may change errno.
    error = SystemError(socket.c_str());
    ::close(fd);
    return nullptr;
  }
  // With no peers Serve sleeps without a time limit; a byte in this pipe is how the destructor
  // wakes it.
  int wake[2];
  if (::pipe2(wake, O_CLOEXEC) != 0) {
    error = SystemError("pipe");
    ::close(fd);
    ::unlink(socket.c_str());
    return nullptr;
  }
  // From here the object owns the socket, both pipe ends and the socket file.
  return std::unique_ptr<RaiseListener>(new RaiseListener(fd, wake, socket));
}

// Members are initialized in the order of their declaration. _serving must stay the last one,
// because Serve uses the others as soon as the thread starts.
RaiseListener::RaiseListener(int fd, int wake[2], fs::path socket)
    : _fd(fd), _wake{wake[0], wake[1]}, _socket(std::move(socket)), _serving([this] { Serve(); }) {}

RaiseListener::~RaiseListener() {
  (void)!::write(_wake[1], "x", 1);
  // Nothing may be closed before the thread has ended: it still polls these descriptors and
  // changes _peers.
  _serving.join();
  ::close(_wake[0]);
  ::close(_wake[1]);
  for (const auto& peer : _peers) ::close(peer.fd);
  ::close(_fd);
  // Only the socket this copy made: another one may stand there by now.
  struct stat info {};
  if (::lstat(_socket.c_str(), &info) == 0 && S_ISSOCK(info.st_mode) && info.st_uid == ::getuid())
    ::unlink(_socket.c_str());
}

// Sleeps until a peer connects or speaks, waking now and then while one is still
// expected to finish its message, until the listener goes.
void RaiseListener::Serve() {
  // A silent peer is noticed at the next check after its second is over, so after about 1.1
  // seconds.
  constexpr int kPatienceCheckMs = 100;
  for (;;) {
    // Rebuilt on each pass because AnswerPeers adds and removes peers. The pipe must stay at index
    // 0, which is tested below.
    std::vector<pollfd> waits{{_wake[0], POLLIN, 0}, {_fd, POLLIN, 0}};
    for (const auto& peer : _peers) waits.push_back({peer.fd, POLLIN, 0});
    if (::poll(waits.data(), waits.size(), _peers.empty() ? -1 : kPatienceCheckMs) < 0 && errno != EINTR)
      return;
    if (waits[0].revents != 0) return;
    AnswerPeers();
  }
}

void RaiseListener::AnswerPeers() {
  // Takes all waiting connections until accept4 fails. Peers must be non-blocking, or the recv
  // loop below would stall on a silent one and hold up the others.
  for (int peer; (peer = ::accept4(_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)) >= 0;) {
    if (!IsOwnPeer(peer)) {
      ::close(peer);
      continue;
    }
    _peers.push_back({peer, {}, Clock::now()});
  }
  // Returning true removes the peer, so its descriptor is closed first; false keeps it for the
  // next pass.
  std::erase_if(_peers, [&](Peer& peer) {
    char buffer[64];
    ssize_t got;
    // The message may arrive in pieces. Reading stops once more than its 22 bytes are held, so a
    // talkative peer cannot grow the buffer without end.
    while ((got = ::recv(peer.fd, buffer, sizeof buffer, 0)) > 0 &&
           peer.received.size() <= kRaiseMessage.size())
      peer.received.append(buffer, std::size_t(got));
    // After "vornix r" the peer is kept, since the rest may follow; "hello" or extra bytes after
    // the message make it wrong.
    const bool isWhole = peer.received == kRaiseMessage;
    // Anything that is not the start of the one message is wrong at once.
    const bool isWrong = !isWhole && kRaiseMessage.substr(0, peer.received.size()) != peer.received;
    // EAGAIN only means that nothing more has come yet.
    const bool isGone = got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
    // Counted from the accept, so sending byte by byte gains no time.
    const bool isLate = Clock::now() - peer.since > kPeerPatience;
    // Tested apart from isGone: a peer that sent the whole message and hung up still counts.
    if (isWhole) {
      ++_asked;  // counted before the answer: the asker may look as soon as it has it
      (void)!::send(peer.fd, kRaiseAnswer.data(), kRaiseAnswer.size(), MSG_NOSIGNAL);
    }
    if (isWhole || isWrong || isGone || isLate) {
      ::close(peer.fd);
      return true;
    }
    return false;
  });
}

RaiseAnswer AskToRaise(const fs::path& socket, std::chrono::milliseconds timeout, std::string& why) {
  struct stat info {};
  if (::lstat(socket.c_str(), &info) != 0) {
    why = "no copy listens on " + socket.string();
    return RaiseAnswer::NoAnswer;
  }
  if (why = WhyNotOurs(socket); !why.empty()) return RaiseAnswer::Refused;
  // One deadline covers connecting and reading: if connecting takes 100 of 500 ms, 400 are left
  // for the answer.
  const auto deadline = Clock::now() + timeout;
  const int fd = Connect(socket, deadline);
  if (fd < 0) {
    why = "nobody answers on " + socket.string();
    return RaiseAnswer::NoAnswer;
  }
  // The file's owner was checked above; this checks who is really listening behind it.
  if (!IsOwnPeer(fd)) {
    ::close(fd);
    why = "the copy on " + socket.string() + " is another user's";
    return RaiseAnswer::Refused;
  }
  std::string answer;
  // MSG_NOSIGNAL turns a closed connection into an error instead of a SIGPIPE that would end the
  // process. A partial send counts as failed.
  bool isSent =
      ::send(fd, kRaiseMessage.data(), kRaiseMessage.size(), MSG_NOSIGNAL) == ssize_t(kRaiseMessage.size());
  while (isSent && answer.size() < kRaiseAnswer.size()) {
    const int left =
        int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
    pollfd p{fd, POLLIN, 0};
    // A negative timeout would make poll wait forever, hence the test of left first.
    if (left <= 0 || ::poll(&p, 1, left) != 1) break;
    char buffer[16];
    const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
    if (got <= 0) break;
    answer.append(buffer, std::size_t(got));
  }
  ::close(fd);
  if (answer == kRaiseAnswer) return RaiseAnswer::Raised;
  why = "no answer on " + socket.string() + " within " + std::to_string(timeout.count()) + " ms";
  return RaiseAnswer::NoAnswer;
}

}  // namespace vornix
