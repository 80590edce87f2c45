// The invitation to rate the game: when it shows, what it looks like, and what
// accepting or postponing it leaves behind, across a restart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/SecurityPlayerPrefs.h"
#include "platform/engine/World.h"
#include "platform/random/ScriptedRandom.h"
#include "platform/url/RecordingUrlOpener.h"
#include "tests/screens/DialogFixture.h"

namespace vornix::test {
namespace {

// These tests open the review dialog through the game, press its buttons by path, and check three
// traces of the answer: the isReview flag, the stored preference and the requests to open a web
// page. Requests are read from the world's log of "url" service calls, which is filled even when
// no opener is installed, while a RecordingUrlOpener put into the game's services shows what an
// opener receives. The opener is held by plain pointer, so it must be taken out before the
// recorder goes away. The last test skips the dialog's buttons and drives the random roll that
// decides whether the dialog comes up at all.
std::vector<std::string> OpenRequests(World& world) {
  std::vector<std::string> urls;
  for (auto& call : world.services.Calls("url")) {
    EXPECT_EQ(call.call, "Open");
    urls.push_back(call.args.value("url", ""));
  }
  return urls;
}

class ReviewTest : public DialogFixture {
 protected:
  // The recorder belongs to this class and is destroyed before the base fixture with its game, so
  // the game must stop pointing at it first.
  ~ReviewTest() override { Services().urlOpener = nullptr; }

  // The game hands out its services as const; the cast is what lets a test swap the opener in a
  // running game.
  GameServices& Services() { return const_cast<GameServices&>(game().services()); }
  // The member hides the free function of the same name, so the call has to be qualified.
  std::vector<std::string> OpenRequests() { return test::OpenRequests(h.world()); }

  RecordingUrlOpener recorder;
};

TEST_F(ReviewTest, FalseConditionCreatesNothing) {
  const auto before = Cover().Children().size();
  // The roots are counted as well as the cover's children, so a dialog built as a root of its own
  // would be noticed too.
  const auto roots = h.world().Roots().size();
  game().ShowReview(false);
  h.Frames(1);
  EXPECT_EQ(Cover().Children().size(), before);
  EXPECT_EQ(h.world().Roots().size(), roots);
}

TEST_F(ReviewTest, ShowsTitleBodyFiveStarsAndTwoButtons) {
  game().ShowReview(true);
  ASSERT_EQ(OpenDialogs(), 1);
  Node* popup = h.Find("CoverView/BG/Popup");
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(TextOf("CoverView/BG/Popup/Title"), "REVIEW");
  EXPECT_EQ(popup->Find("Title")->position, Vec3(0, 140, 0));
  EXPECT_EQ(TextOf("CoverView/BG/Popup/Body"), "Are you enjoying Vornix? Please rate and review Vornix!");
  EXPECT_EQ(popup->Find("Body")->position, Vec3(0, 50, 0));
  EXPECT_EQ(popup->Find("Body")->size, Vec2(450, 120));

  auto star = h.world().resources().LoadPicture("Images/star");
  ASSERT_NE(star, nullptr);
  std::vector<float> xs;
  for (auto& child : popup->Children()) {
    if (child->name != "Star") continue;
    xs.push_back(child->position.x);
    EXPECT_EQ(child->position.y, -30);
    EXPECT_EQ(child->size, star->nativeSize);
    // Compared by pointer, so this holds only while loading the same path twice yields the same
    // picture object.
    EXPECT_EQ(child->GetImage()->sprite, star);
  }
  // Comparing the whole list fixes the number of stars, their spacing of 50 and their order among
  // the children, from right to left.
  EXPECT_EQ(xs, (std::vector<float>{100, 50, 0, -50, -100}));

  struct Expected {
    const char* button;
    const char* sprite;
    float x;
    const char* caption;
  };
  for (const Expected& e : {Expected{"Ok", "Images/bt_blue", 120, "Review"},
                            Expected{"Cancel", "Images/bt_green", -120, "Later"}}) {
    Node* button = popup->Find(e.button);
    ASSERT_NE(button, nullptr) << e.button;
    EXPECT_EQ(button->position, Vec3(e.x, -130, 0)) << e.button;
    EXPECT_EQ(button->size, Vec2(200, 80)) << e.button;
    ASSERT_NE(button->GetImage()->sprite, nullptr) << e.button;
    EXPECT_EQ(button->GetImage()->sprite->path, e.sprite);
    // Must be an assertion that stops the test, since the next lines index the first child.
    ASSERT_EQ(button->Children().size(), 1u) << e.button;
    EXPECT_EQ(button->Children()[0]->GetText()->text, e.caption);
    EXPECT_EQ(button->Children()[0]->size, Vec2(200, 100)) << e.button;
  }
}

TEST(ReviewRestartTest, AcceptingOpensTheStorePageAndIsRememberedAfterARestart) {
  // Both games use this folder, which is all that carries the answer over. The first one is closed
  // by its block before the second starts.
  const std::filesystem::path dir = TempDataDir();
  {
    RecordingUrlOpener recorder;
    GameHarness h(NotchedPhone(dir.string()));
    h.Frames(1);
    const_cast<GameServices&>(h.game().services()).urlOpener = &recorder;
    h.game().ShowReview(true);
    ASSERT_TRUE(h.Click("CoverView/BG/Popup/Ok"));
    EXPECT_TRUE(h.game().isReview);
    EXPECT_EQ(recorder.Urls(), std::vector<std::string>{Game::REVIEW_URL});
    EXPECT_EQ(OpenRequests(h.world()), std::vector<std::string>{Game::REVIEW_URL});
    EXPECT_EQ(h.Find("CoverView/BG"), nullptr);
    const_cast<GameServices&>(h.game().services()).urlOpener = nullptr;
  }
  {
    GameHarness restarted(NotchedPhone(dir.string()));
    restarted.Frames(1);
    EXPECT_TRUE(restarted.game().isReview);
    // The default "unset" tells a preference that was never written apart from one that was
    // written as false.
    EXPECT_EQ(restarted.prefs().GetString("isReview1.1", "unset"), "True");
  }
  std::filesystem::remove_all(dir);
}

TEST_F(ReviewTest, LaterOnlyCloses) {
  Services().urlOpener = &recorder;
  game().ShowReview(true);
  ASSERT_TRUE(h.Click("CoverView/BG/Popup/Cancel"));
  EXPECT_FALSE(game().isReview);
  // Postponing writes nothing at all, so a later roll is still free to ask again.
  EXPECT_EQ(game().prefs().GetString("isReview1.1", "unset"), "unset");
  EXPECT_TRUE(recorder.Urls().empty());
  EXPECT_TRUE(OpenRequests().empty());
  EXPECT_EQ(OpenDialogs(), 0);
}

TEST_F(ReviewTest, AcceptingWithoutAnOpenerStillRemembersAndCloses) {
  Services().urlOpener = nullptr;
  game().ShowReview(true);
  ASSERT_TRUE(h.Click("CoverView/BG/Popup/Ok"));
  EXPECT_TRUE(game().isReview);
  EXPECT_EQ(game().prefs().GetString("isReview1.1", "unset"), "True");
  // The request is logged even though nobody is there to open the page, and the answer is saved
  // regardless of that.
  EXPECT_EQ(OpenRequests(), std::vector<std::string>{Game::REVIEW_URL});
  EXPECT_EQ(OpenDialogs(), 0);
}

// The roll after a spin's count-up: from the 31st spin on, 5 in 100, or 10 in 100
// after a win of 50 or more, and never once the player has accepted.
TEST(ReviewRoll, ShowsOnALowRollAfterTheThirtiethSpin) {
  struct Case {
    const char* name;
    int spinCount, win, roll;
    bool isReview, shows;
  };
  // The rows come in pairs around each limit: 4 and 5 for the plain chance, 9 and 10 after a big
  // win, 49 and 50 for the win itself, 30 and 31 for the spin count.
  const Case cases[] = {
      {"roll 4", 31, 0, 4, false, true},
      {"roll 5", 31, 0, 5, false, false},
      {"roll 9 after a win of 50", 31, 50, 9, false, true},
      {"roll 9 after a win of 49", 31, 49, 9, false, false},
      {"roll 10 after a win of 50", 31, 50, 10, false, false},
      {"the 30th spin", 30, 0, 0, false, false},
      {"already reviewed", 31, 0, 0, true, false},
  };
  for (const Case& c : cases) {
    auto random = std::make_shared<ScriptedRandom>(StartUpDraws());
    GameHarness h(NotchedPhone(), random);
    h.Frames(1);
    // Pushed only after the first frame, when the start-up draws have been used up; otherwise the
    // roll could be taken for one of those.
    random->Push({c.roll});
    Game& g = h.game();
    // Set by hand so that the check below proves the count-up's end clears it, without playing a
    // real spin.
    g.isSpinning = true;
    g._spinCount = c.spinCount;
    g._win = c.win;
    g.isReview = c.isReview;
    g.OnCountUpComplete();
    EXPECT_FALSE(g.isSpinning) << c.name;
    EXPECT_EQ(h.Find("CoverView/BG") != nullptr, c.shows) << c.name;
    // Holds for the rows that show nothing as well: the number is drawn even at the 30th spin or
    // after a review. Testing those conditions before drawing would leave one number over and
    // shift the random sequence.
    EXPECT_EQ(random->Remaining(), 0u) << c.name;
  }
}

}  // namespace
}  // namespace vornix::test
