// The error log carries stored and downloaded text (a server's error, a cached name):
// what reaches the terminal is escaped and cut.
#include <gtest/gtest.h>

#include <string>

#include "services/Logger.h"

namespace vornix {
namespace {

TEST(ErrorLog, OutsideTextIsEscapedAndCut) {
  const struct {
    const char* what;
    std::string message;
    std::string logged;
  } cases[] = {
      {"plain text", "cross-promotion picture refused: too large",
       "cross-promotion picture refused: too large"},
      {"a screen-clearing sequence", "name \x1b[2J", "name \\x1b[2J"},
      {"a direction override and a bad byte", "a\u202Eb\xfe", "a\\xe2\\x80\\xaeb\\xfe"},
      {"a line break that would forge a second line", "x\nvornix: forged", "x\\x0avornix: forged"},
      {"a 1 MB message", std::string(1 << 20, 'm'), std::string(2000, 'm') + "..."},
  };
  for (const auto& c : cases) {
    ::testing::internal::CaptureStderr();
    LogError(c.message);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "vornix: " + c.logged + "\n") << c.what;
  }
}

}  // namespace
}  // namespace vornix
