// The keys a player can find: the keys overlay, Escape closing the topmost box or
// asking to quit, and a game controller's buttons, sent as the window sends them.
#include <gtest/gtest.h>

#include "app/GameKeys.h"
#include "app/KeysView.h"
#include "game/Game.h"
#include "tests/support/GameHarness.h"

namespace vornix {
namespace {

using test::GameHarness;

class Keys : public testing::Test {
 protected:
  void SetUp() override {
    LaunchOptions launch;
    launch.ads = "none";
    launch.now = "2026-12-23T10:00:00Z";
    launch.headless = true;
    h = std::make_unique<GameHarness>(launch);
    h->Frames(2);
  }
  void Key(const std::string& key) {
    PressKey(h->world(), GameKeys(h->game()), key);
    h->Frames(2);
  }
  void Button(const std::string& button) {
    PressButton(h->world(), GameKeys(h->game()), button);
    h->Frames(2);
  }
  // The names of the boxes open on the cover layer, bottom to top.
  std::string CoverBoxes() {
    std::string names;
    for (const auto& child : h->Find("CoverView")->Children())
      if (!child->IsMarkedForDestroy() && child->size.x >= h->game().WIN_SIZE.x)
        names += (names.empty() ? "" : " ") + child->name;
    return names;
  }
  bool IsKeysOpen() { return OpenKeysBox(h->world()) != nullptr; }
  bool IsPayTableShown() { return h->game().payTable.Get()->GetImage()->enabled; }

  std::unique_ptr<GameHarness> h;
};

TEST_F(Keys, F1AndQuestionToggleTheKeysOverlayAndEscapeClosesIt) {
  Key("F1");
  EXPECT_TRUE(IsKeysOpen());
  EXPECT_TRUE(h->Find("KeysView/Keys Box/Popup/Close")) << "the overlay has its own close button";
  Key("Question");
  EXPECT_FALSE(IsKeysOpen());
  Key("Question");
  Key("Escape");
  EXPECT_FALSE(IsKeysOpen());
  EXPECT_EQ(CoverBoxes(), "") << "closing the overlay asked nothing else";
  // Its close button, tapped, closes it as well.
  Key("F1");
  ASSERT_TRUE(h->Click("KeysView/Keys Box/Popup/Close"));
  EXPECT_FALSE(IsKeysOpen());
}

TEST_F(Keys, EscapeClosesTheTopmostBoxThenThePayTableThenAsksToQuit) {
  // The free-credits panel, then the keys overlay above it: each Escape takes one.
  Button("Start");
  EXPECT_EQ(CoverBoxes(), "FreeView");
  Key("F1");
  Key("Escape");
  EXPECT_FALSE(IsKeysOpen());
  EXPECT_EQ(CoverBoxes(), "FreeView");
  Key("Escape");
  h->Frames(30);  // the panel's close passes through the full-screen ad step
  EXPECT_EQ(CoverBoxes(), "");
  EXPECT_FALSE(h->game().isFreeView);

  h->game().OnPayTable();
  h->Frames(2);
  ASSERT_TRUE(IsPayTableShown());
  Key("Escape");
  EXPECT_FALSE(IsPayTableShown());

  // Nothing open: the question, which Escape answers "Keep playing".
  Key("Escape");
  ASSERT_EQ(CoverBoxes(), "BG");
  EXPECT_EQ(h->Find("CoverView/BG/Popup/Title")->GetText()->text, "Quit Vornix?");
  Key("Escape");
  EXPECT_EQ(CoverBoxes(), "");
  EXPECT_FALSE(h->world().IsQuitRequested());
  Key("Escape");
  ASSERT_TRUE(h->Click("CoverView/BG/Popup/Ok"));
  EXPECT_TRUE(h->world().IsQuitRequested());
}

TEST_F(Keys, EscapeLeavesABoxWithoutACancelChoice) {
  h->game().ShowAlert("Note", "Only one answer", "Ok", {}, true, "");
  h->Frames(2);
  Key("Escape");
  Key("Escape");
  EXPECT_EQ(CoverBoxes(), "BG");
  EXPECT_EQ(h->Find("CoverView/BG/Popup/Title")->GetText()->text, "Note");
}

TEST_F(Keys, AControllerPlays) {
  const int bet = h->game()._bet;
  Button("X");
  EXPECT_EQ(h->game()._bet, bet % Game::MAXBET + 1) << "X bets one more";
  Button("Y");
  EXPECT_EQ(h->game()._bet, Game::MAXBET);
  Button("A");
  EXPECT_TRUE(h->game().isSpinning);
  h->Advance(8);
  EXPECT_EQ(h->game()._spinCount, 1);
  Button("Start");
  EXPECT_EQ(CoverBoxes(), "FreeView");
  Button("B");
  h->Frames(30);
  EXPECT_EQ(CoverBoxes(), "");
  Button("Back");
  EXPECT_EQ(CoverBoxes(), "BG") << "Back asks to quit, as Escape does";
}

}  // namespace
}  // namespace vornix
