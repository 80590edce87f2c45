#pragma once
// A started game on a phone with a notch and a home bar, so the safe area's centre
// is off the screen's centre and a dialog's placement shows whether it follows it.
#include <gtest/gtest.h>

#include <string>

#include "game/Game.h"
#include "tests/support/GameHarness.h"

namespace vornix::test {

inline LaunchOptions NotchedPhone(const std::string& dataDir = "") {
  LaunchOptions options;
  options.dataDir = dataDir;
  options.safeArea = SafeArea{0, 80, 1080, 1720};
  return options;
}

class DialogFixture : public ::testing::Test {
 protected:
  explicit DialogFixture(LaunchOptions options = NotchedPhone()) : h(std::move(options)) {
    h.Frames(1);  // the start hook runs in the first frame
  }

  Game& game() { return h.game(); }
  Node& Cover() { return *h.Find("CoverView"); }
  int OpenDialogs() {
    int n = 0;
    for (auto& child : Cover().Children()) n += child->name == "BG";
    return n;
  }
  std::string TextOf(const std::string& path) {
    Node* node = h.Find(path);
    return node && node->GetText() ? node->GetText()->text : "<missing " + path + ">";
  }

  GameHarness h;
};

}  // namespace vornix::test
