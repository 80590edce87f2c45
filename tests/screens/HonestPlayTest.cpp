// The player's options for seeing where a session stands: the session's time and net
// under the stat box.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/screens/DialogFixture.h"
#include "tests/support/TempFolder.h"

namespace vornix::test {
namespace {

constexpr const char* kSessionNet = "GameView/BG/Session Net";

// A game started with `comfort` as the player's comfort settings.
class WithComfort {
 public:
  explicit WithComfort(const std::string& comfort) : _dir(MakeTempFolder("vornix-honest")) {
    std::ofstream(_dir / "settings.json") << R"({"comfort": )" + comfort + "}";
    LaunchOptions launch;
    launch.settings = (_dir / "settings.json").string();
    h = std::make_unique<GameHarness>(launch);
    h->Frames(1);
  }
  ~WithComfort() { std::filesystem::remove_all(_dir); }
  std::string TextOf(const std::string& path) {
    Node* node = h->Find(path);
    return node && node->GetText() ? node->GetText()->text : "<missing " + path + ">";
  }

  std::unique_ptr<GameHarness> h;

 private:
  std::filesystem::path _dir;
};

TEST(SessionNetTest, ShowsTheSessionsMinutesAndNetAfterEachSpin) {
  WithComfort c(R"({"showSessionNet": true})");
  EXPECT_EQ(c.TextOf(kSessionNet), "Session: 0 min · net 0");
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(c.h->SpinAndSettle());
  c.h->Advance(61);
  const long long net = c.h->game()._credit - 1000;
  const long long minutes = (long long)std::floor(c.h->world().time.gameTime / 60);
  EXPECT_GE(minutes, 1);
  EXPECT_EQ(c.TextOf(kSessionNet),
            "Session: " + std::to_string(minutes) + " min · net " + std::to_string(net));
  EXPECT_FALSE(c.h->Find(kSessionNet)->GetText()->raycastTarget);
}

TEST(SessionNetTest, IsNotThereByDefault) {
  WithComfort c(R"({})");
  EXPECT_EQ(c.h->Find(kSessionNet), nullptr);
}

}  // namespace
}  // namespace vornix::test
