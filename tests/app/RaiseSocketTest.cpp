// A second copy asks the running window to come to the front over the user's own
// Unix socket; everything else on that socket is refused.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <thread>

#include "app/RaiseSocket.h"
#include "tests/support/TempFolder.h"

namespace vornix {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class RaiseSocket : public testing::Test {
 protected:
  void SetUp() override {
    dir = test::MakeTempFolder("vornix-raise");
    ::chmod(dir.c_str(), 0700);
    socket = dir / "vornix-test.sock";
  }
  void TearDown() override { fs::remove_all(dir); }

  // Connects as a peer of our own and sends `message`; returns what came back.
  std::string SendRaw(const std::string& message, RaiseListener& listener, int* asked) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, socket.c_str());
    EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::send(fd, message.data(), message.size(), MSG_NOSIGNAL);
    *asked = 0;
    for (int i = 0; i < 20; ++i) {
      *asked += listener.Poll();
      std::this_thread::sleep_for(5ms);
    }
    timeval wait{0, 200000};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    char buffer[64];
    const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
    ::close(fd);
    return got > 0 ? std::string(buffer, std::size_t(got)) : std::string();
  }
  // A socket file that nobody listens on any more, as a killed copy leaves it.
  void LeaveStaleSocket() {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, socket.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
  }

  fs::path dir, socket;
};

TEST_F(RaiseSocket, TheRunningCopyIsAskedWithTheOneMessageAndAnswers) {
  std::string error;
  auto listener = RaiseListener::Listen(socket, error);
  ASSERT_TRUE(listener) << error;
  struct stat info {};
  ASSERT_EQ(::lstat(socket.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  RaiseAnswer answer = RaiseAnswer::Refused;
  std::string why;
  std::thread second([&] { answer = AskToRaise(socket, 1s, why); });
  int asked = 0;
  for (int i = 0; i < 200 && asked == 0; ++i) {
    asked += listener->Poll();
    std::this_thread::sleep_for(5ms);
  }
  second.join();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(answer, RaiseAnswer::Raised) << why;

  // Another message, or the right one with more after it, raises nothing and gets no answer.
  const std::string wrongs[] = {"hello\n", std::string(kRaiseMessage) + "again\n", "vornix raise window 2\n"};
  for (const std::string& wrong : wrongs) {
    EXPECT_EQ(SendRaw(wrong, *listener, &asked), "") << wrong;
    EXPECT_EQ(asked, 0) << wrong;
  }
  listener.reset();
  EXPECT_FALSE(fs::exists(socket)) << "the socket file outlived its copy";
}

// The running copy may be in the middle of a long frame (its first loads everything):
// the ask is answered at once and the raise waits for the copy's next look.
TEST_F(RaiseSocket, ACopyBusyWithAFrameStillAnswersInTime) {
  std::string error;
  auto listener = RaiseListener::Listen(socket, error);
  ASSERT_TRUE(listener) << error;
  std::string why;
  EXPECT_EQ(AskToRaise(socket, 1s, why), RaiseAnswer::Raised) << why;
  EXPECT_EQ(AskToRaise(socket, 1s, why), RaiseAnswer::Raised) << why;
  EXPECT_EQ(listener->Poll(), 2);
  EXPECT_EQ(listener->Poll(), 0);
}

TEST_F(RaiseSocket, AStaleSocketFileIsReplacedAndNeverAnswers) {
  LeaveStaleSocket();
  std::string why;
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(AskToRaise(socket, 1s, why), RaiseAnswer::NoAnswer);
  EXPECT_LT(std::chrono::steady_clock::now() - started, 900ms) << "a refused connection waits for nothing";
  std::string error;
  auto listener = RaiseListener::Listen(socket, error);
  ASSERT_TRUE(listener) << error;
  int asked = 0;
  EXPECT_EQ(SendRaw(std::string(kRaiseMessage), *listener, &asked), kRaiseAnswer);
  EXPECT_EQ(asked, 1);
}

TEST_F(RaiseSocket, WhatIsNotTheUsersOwnSocketIsLeftAlone) {
  struct Case {
    const char* what;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"a plain file", [&] { std::ofstream(socket) << "x"; }},
      {"another user's socket",
       [&] {
         LeaveStaleSocket();
         if (::geteuid() == 0) {
           ASSERT_EQ(::chown(socket.c_str(), 65534, 65534), 0);
         }
       }},
  };
  for (const auto& c : cases) {
    fs::remove(socket);
    c.make();
    if (std::string(c.what) == "another user's socket" && ::geteuid() != 0)
      continue;  // only root can give it away
    std::string why, error;
    EXPECT_EQ(AskToRaise(socket, 1s, why), RaiseAnswer::Refused) << c.what;
    EXPECT_FALSE(RaiseListener::Listen(socket, error)) << c.what;
    EXPECT_TRUE(fs::exists(fs::symlink_status(socket))) << c.what << ": removed";
  }
}

TEST_F(RaiseSocket, TheSocketLivesInTheUsersOwnRuntimeFolderNamedByTheDataFolder) {
  const char* saved = std::getenv("XDG_RUNTIME_DIR");
  const std::string restore = saved ? saved : "";
  std::string why;
  setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
  const auto first = RaiseSocketPath("/home/a/.local/share/vornix", why);
  ASSERT_TRUE(first) << why;
  EXPECT_EQ(first->parent_path(), dir);
  EXPECT_EQ(first->filename().string().size(), std::string("vornix-0123456789abcdef.sock").size());
  EXPECT_EQ(RaiseSocketPath("/home/a/.local/share/vornix", why), first);
  EXPECT_NE(RaiseSocketPath("/home/b/.local/share/vornix", why), first);
  ::chmod(dir.c_str(), 0755);
  EXPECT_FALSE(RaiseSocketPath("/home/a/.local/share/vornix", why)) << "a runtime folder others can read";
  unsetenv("XDG_RUNTIME_DIR");
  EXPECT_FALSE(RaiseSocketPath("/home/a/.local/share/vornix", why));
  if (!restore.empty()) setenv("XDG_RUNTIME_DIR", restore.c_str(), 1);
  ::chmod(dir.c_str(), 0700);
}

}  // namespace
}  // namespace vornix
