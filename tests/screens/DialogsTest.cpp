// The confirm and alert boxes, played through the game: their layout, what their
// buttons answer, and how they stack over each other and over the screen below.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/World.h"
#include "tests/screens/DialogFixture.h"

namespace vornix::test {
namespace {

// Opens confirm, alert and review boxes through the game object, then reads the node tree they
// leave under CoverView and presses its buttons by path. Each open box is a full-screen shade
// named "BG" holding one "Popup", and the fixture's count of those shades tells how many boxes are
// open. Parameterised tests cover the common frame, the layout and the answers. The plain tests
// after them cover box lifetime, double taps, stacking and touches that must not pass through.
// Boxes are opened by one shared helper or by direct calls where a test needs its own wording or
// callback.
enum class Kind { Confirm, Alert, Review };

// The wording here is what the layout test compares with later, so change both together. The two
// callbacks belong to different kinds and the unused one is dropped, so a caller may pass both; a
// review takes neither, nor the icon or autoDestroy.
void Show(Game& game, Kind kind, const std::string& icon = "", std::function<void(bool)> confirmed = nullptr,
          std::function<void()> alerted = nullptr, bool autoDestroy = true) {
  switch (kind) {
    case Kind::Confirm:
      game.ShowConfirm("Free Credits Alarm<i>!</i>", "You can get notified.", "TURN ON", "CLOSE",
                       std::move(confirmed), autoDestroy, icon);
      break;
    case Kind::Alert:
      game.ShowAlert("CREDITS<i>!</i>", "You've earned 250 credits.", "COLLECT", std::move(alerted),
                     autoDestroy, icon);
      break;
    case Kind::Review:
      game.ShowReview(true);
      break;
  }
}

// Compares exactly, with z fixed at 0. A null node ends this helper but not the calling test,
// because a fatal check returns just from the function it stands in.
void ExpectAt(const Node* node, Vec2 position, Vec2 size) {
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->position, Vec3(position.x, position.y, 0)) << node->Path();
  EXPECT_EQ(node->size, size) << node->Path();
}

// Gives "" for a missing node, image or sprite, so a comparison fails with a readable message
// instead of a null dereference.
std::string SpriteOf(const Node* node) {
  return node && node->GetImage() && node->GetImage()->sprite ? node->GetImage()->sprite->path : "";
}

// --- The common frame -------------------------------------------------------------

struct FrameCase {
  // Becomes the test's name suffix, so it must be unique within the suite and made of letters,
  // digits or underscores.
  const char* what;
  Kind kind;
  float popupHeight;
};

// Found by GoogleTest through argument-dependent lookup, so it must stay in the namespace of the
// struct; without it a failure would print the parameter as raw bytes.
void PrintTo(const FrameCase& c, std::ostream* os) {
  *os << c.what;
}

class DialogFrameTest : public DialogFixture, public ::testing::WithParamInterface<FrameCase> {};

// Checks what the three kinds share; their popups differ here in height and in the number of
// captions.
TEST_P(DialogFrameTest, ShadesTheWholeScreenInFrontOfPanelsAndSitsAboveTheBanner) {
  Game& g = game();
  // With the safe centre at 0, a popup placed by the screen's centre would pass unnoticed.
  ASSERT_NE(g.SAFE_POSITION.y, 0) << "the fixture needs an off-centre safe area";
  // Added before the box, so that the box being the last child proves it goes in front of panels
  // already there.
  Cover().AddChild(std::make_unique<Node>("Panel"));
  Show(g, GetParam().kind);

  ASSERT_EQ(Cover().Children().back()->name, "BG");
  Node* bg = Cover().Children().back().get();
  const Image* shade = bg->GetImage();
  ASSERT_NE(shade, nullptr);
  EXPECT_EQ(shade->sprite, nullptr);
  EXPECT_EQ(shade->type, ImageType::Sliced);
  EXPECT_EQ(shade->color, Color(0, 0, 0, 0.5f));
  ExpectAt(bg, {0, 0}, g.WIN_SIZE);

  Node* popup = bg->Find("Popup");
  // Raised from the safe area's centre by half the banner's height, which is the middle of the
  // space a banner at the bottom leaves free.
  ExpectAt(popup, {g.SAFE_POSITION.x, g.SAFE_POSITION.y + g.BANNER_HEIGHT * 0.5f},
           {540, GetParam().popupHeight});
  EXPECT_EQ(SpriteOf(popup), "Images/popup_empty");
  EXPECT_EQ(popup->GetImage()->type, ImageType::Sliced);

  // Every text: the common font, centred, shrinking to fit; captions outlined in black.
  std::vector<Node*> pending{popup};
  int captions = 0;
  // Walks the popup's whole subtree with a stack. Children are pushed before the text check, so
  // those of a node without text are visited too; the order is irrelevant, as each text is checked
  // by itself.
  while (!pending.empty()) {
    Node* n = pending.back();
    pending.pop_back();
    for (auto& child : n->Children()) pending.push_back(child.get());
    const Text* text = n->GetText();
    if (!text) continue;
    ASSERT_NE(text->font, nullptr) << n->Path();
    EXPECT_EQ(text->font->path, Game::COMMON_FONT) << n->Path();
    EXPECT_EQ(text->alignment, TextAnchor::MiddleCenter) << n->Path();
    EXPECT_TRUE(text->bestFit) << n->Path();
    EXPECT_EQ(text->lineSpacing, 1) << n->Path();
    // A text directly under a button is its caption. The parent is never null, since the walk
    // starts at the popup, which hangs under the shade.
    if (n->Parent()->GetButton()) {
      ++captions;
      EXPECT_EQ(text->fontSize, 35) << n->Path();
      EXPECT_EQ(text->color, Color::White()) << n->Path();
      ASSERT_NE(n->GetOutline(), nullptr) << n->Path();
      EXPECT_EQ(n->GetOutline()->effectColor, Color(0, 0, 0, 1)) << n->Path();
    } else {
      EXPECT_EQ(n->GetOutline(), nullptr) << n->Path();
    }
  }
  // An alert has one button, the other two kinds have two. The count also catches a caption the
  // walk failed to recognise.
  EXPECT_EQ(captions, GetParam().kind == Kind::Alert ? 1 : 2);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogFrameTest,
                         ::testing::Values(FrameCase{"Confirm", Kind::Confirm, 400},
                                           FrameCase{"Alert", Kind::Alert, 400},
                                           FrameCase{"Review", Kind::Review, 420}),
                         [](const auto& info) { return std::string(info.param.what); });

// --- Confirm and alert layout, with and without an icon ---------------------------

struct LayoutCase {
  const char* what;
  Kind kind;
  const char* icon;
  // The body sits at the popup's middle without an icon and moves down to make room for one: by 35
  // for a confirm, by 30 for an alert.
  Vec2 body, bodySize;
  Vec2 ok, okSize;
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
  *os << c.what;
}

class DialogLayoutTest : public DialogFixture, public ::testing::WithParamInterface<LayoutCase> {};

// Pins each element's place and then the sibling order, which decides what is drawn over what.
TEST_P(DialogLayoutTest, PlacesBodyIconAndButtons) {
  const LayoutCase& c = GetParam();
  Show(game(), c.kind, c.icon);
  Node* popup = h.Find("CoverView/BG/Popup");
  ASSERT_NE(popup, nullptr);

  Node* title = popup->Find("Title");
  ExpectAt(title, {0, 130}, {500, 100});
  EXPECT_EQ(title->GetText()->fontSize, 43);
  EXPECT_EQ(title->GetText()->color, Color::White());

  Node* body = popup->Find("Body");
  ExpectAt(body, c.body, c.bodySize);
  EXPECT_EQ(body->GetText()->fontSize, 30);
  EXPECT_EQ(body->GetText()->color, Game::TEXT_COLOR);

  Node* icon = popup->Find("Icon");
  // Without an icon the node itself must be absent, not merely empty.
  if (std::string(c.icon).empty()) {
    EXPECT_EQ(icon, nullptr);
  } else {
    ExpectAt(icon, {0, 50}, {90, 90});
    EXPECT_EQ(SpriteOf(icon), c.icon);
    EXPECT_EQ(icon->GetImage()->type, ImageType::Sliced);
  }

  Node* ok = popup->Find("Ok");
  ExpectAt(ok, c.ok, c.okSize);
  EXPECT_EQ(SpriteOf(ok), "Images/bt_blue");
  // The label is as wide as its button but 100 high over a height of 70, so it stands out above
  // and below.
  ExpectAt(ok->Find("OkLabel"), {0, 0}, {c.okSize.x, 100});
  EXPECT_EQ(ok->GetButton()->transition, Transition::ColorTint);

  Node* cancel = popup->Find("Cancel");
  if (c.kind == Kind::Alert) {
    EXPECT_EQ(cancel, nullptr);
    EXPECT_EQ(TextOf("CoverView/BG/Popup/Ok/OkLabel"), "COLLECT");
  } else {
    ExpectAt(cancel, {-120, -125}, {220, 70});
    EXPECT_EQ(SpriteOf(cancel), "Images/bt_gray");
    ExpectAt(cancel->Find("CancelLabel"), {0, 0}, {220, 100});
    EXPECT_EQ(TextOf("CoverView/BG/Popup/Ok/OkLabel"), "TURN ON");
    EXPECT_EQ(TextOf("CoverView/BG/Popup/Cancel/CancelLabel"), "CLOSE");
  }
  // Later siblings are drawn in front: the icon over the body, the buttons over both.
  std::vector<std::string> order;
  for (auto& child : popup->Children()) order.emplace_back(child->name);
  // Built from the case, so one comparison covers both the presence and the order of the optional
  // icon and Cancel button.
  std::vector<std::string> expected{"Title", "Body"};
  if (icon) expected.emplace_back("Icon");
  expected.emplace_back("Ok");
  if (c.kind == Kind::Confirm) expected.emplace_back("Cancel");
  EXPECT_EQ(order, expected);
}

// A confirm's buttons stand at 120 and -120, so 240 apart; at 220 wide each, 20 units stay free
// between them. An alert's single button is centred and 200 wide.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, DialogLayoutTest,
    ::testing::Values(
        LayoutCase{"ConfirmWithoutIcon", Kind::Confirm, "", {0, 0}, {450, 200}, {120, -125}, {220, 70}},
        LayoutCase{"ConfirmWithIcon",
                   Kind::Confirm,
                   "Images/icon_alarm",
                   {0, -35},
                   {450, 200},
                   {120, -125},
                   {220, 70}},
        LayoutCase{"AlertWithoutIcon", Kind::Alert, "", {0, 0}, {500, 200}, {0, -125}, {200, 70}},
        LayoutCase{
            "AlertWithIcon", Kind::Alert, "Images/icon_cherry", {0, -30}, {500, 200}, {0, -125}, {200, 70}}),
    [](const auto& info) { return std::string(info.param.what); });

// --- What the buttons answer ------------------------------------------------------

struct AnswerCase {
  const char* what;
  Kind kind;
  const char* button;
  bool withCallback;
  // The callback's calls in order. An empty list means that nothing may be recorded, as in the
  // cases without a callback.
  std::vector<std::string> answers;
};

void PrintTo(const AnswerCase& c, std::ostream* os) {
  *os << c.what;
}

class DialogAnswerTest : public DialogFixture, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(DialogAnswerTest, AnswersOnceWhileStillOpenThenCloses) {
  const AnswerCase& c = GetParam();
  std::vector<std::string> answers;
  std::function<void(bool)> confirmed;
  std::function<void()> alerted;
  if (c.withCallback) {
    // The callback runs before the box goes.
    confirmed = [&](bool yes) {
      // If the box were already gone when the callback ran, the entry would read "true closed" and
      // not match the expected "true".
      answers.push_back(std::string(yes ? "true" : "false") + (OpenDialogs() ? "" : " closed"));
    };
    alerted = [&] { answers.push_back(std::string("called") + (OpenDialogs() ? "" : " closed")); };
  }
  Show(game(), c.kind, "", confirmed, alerted);
  // Drops what was played up to here, so the silence checked below concerns the press and the
  // closing.
  h.audio().Clear();
  ASSERT_TRUE(h.Click(std::string("CoverView/BG/Popup/") + c.button));
  // Comparing the whole list also catches a callback that ran twice.
  EXPECT_EQ(answers, c.answers);
  EXPECT_EQ(OpenDialogs(), 0);
  EXPECT_TRUE(h.audio().Played().empty()) << "the dialogs play no sound of their own";
}

// The cases without a callback make sure that pressing a button with an empty function still
// closes the box.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, DialogAnswerTest,
    ::testing::Values(AnswerCase{"ConfirmOk", Kind::Confirm, "Ok", true, {"true"}},
                      AnswerCase{"ConfirmCancel", Kind::Confirm, "Cancel", true, {"false"}},
                      AnswerCase{"AlertOk", Kind::Alert, "Ok", true, {"called"}},
                      AnswerCase{"ConfirmOkWithoutCallback", Kind::Confirm, "Ok", false, {}},
                      AnswerCase{"ConfirmCancelWithoutCallback", Kind::Confirm, "Cancel", false, {}},
                      AnswerCase{"AlertOkWithoutCallback", Kind::Alert, "Ok", false, {}}),
    [](const auto& info) { return std::string(info.param.what); });

class DialogsTest : public DialogFixture {};

// With autoDestroy false a press runs the callback but leaves the box, so the same button can be
// pressed again.
TEST_F(DialogsTest, WithoutAutoDestroyTheBoxStaysAndAnswersEveryPress) {
  int calls = 0;
  game().ShowAlert(
      "Title", "Body", "OK", [&] { ++calls; }, false, "");
  ASSERT_TRUE(h.Click("CoverView/BG/Popup/Ok"));
  ASSERT_TRUE(h.Click("CoverView/BG/Popup/Ok"));
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(OpenDialogs(), 1);
}

TEST_F(DialogsTest, WhatAnOpeningHoldsIsGoneWithItsBox) {
  auto token = std::make_shared<int>(0);
  // Watches the token without owning it, so it expires once the last copy held by a callback is
  // destroyed.
  const std::weak_ptr<int> watch = token;
  game().ShowConfirm(
      "Title", "Body", "OK", "NO", [token](bool) { ++*token; }, true, "");
  // From here on the callback's captured copy is what keeps the token alive.
  token.reset();
  h.Frames(1);
  EXPECT_FALSE(watch.expired()) << "the open box keeps its callback";
  ASSERT_TRUE(h.Click("CoverView/BG/Popup/Cancel"));
  EXPECT_EQ(OpenDialogs(), 0);
  EXPECT_TRUE(watch.expired()) << "the closed box still holds its callback";
}

// Both taps are queued before the single frame runs, so the second arrives when the first has
// already answered.
TEST_F(DialogsTest, TwoTapsInOneFrameAnswerOnce) {
  int yes = 0;
  game().ShowConfirm(
      "Title", "Body", "OK", "NO", [&](bool answer) { yes += answer; }, true, "");
  std::string error;
  for (int tap = 0; tap < 2; ++tap) {
    ASSERT_TRUE(h.session().QueuePointer(PointerKind::Down, "CoverView/BG/Popup/Ok", error)) << error;
    ASSERT_TRUE(h.session().QueuePointer(PointerKind::Up, "CoverView/BG/Popup/Ok", error)) << error;
  }
  h.Frames(1);
  EXPECT_EQ(yes, 1);
  EXPECT_EQ(OpenDialogs(), 0);
}

// The callback runs while the first box is still open, so closing must remove that very box;
// removing the newest one instead would take away "Second".
TEST_F(DialogsTest, ACallbackThatOpensAnotherDialogKeepsTheNewOne) {
  game().ShowConfirm(
      "First", "Body", "OK", "NO", [&](bool) { game().ShowAlert("Second", "Body", "OK", nullptr, true, ""); },
      true, "");
  ASSERT_TRUE(h.Click("CoverView/BG/Popup/Ok"));
  EXPECT_EQ(OpenDialogs(), 1);
  EXPECT_EQ(TextOf("CoverView/BG/Popup/Title"), "Second");
  ASSERT_TRUE(h.Click("CoverView/BG/Popup/Ok"));
  EXPECT_EQ(OpenDialogs(), 0);
}

TEST_F(DialogsTest, TwoDialogsStackAndCloseIndependently) {
  std::vector<std::string> answers;
  game().ShowAlert(
      "First", "Body", "OK", [&] { answers.emplace_back("first"); }, true, "");
  game().ShowConfirm(
      "Second", "Body", "OK", "NO", [&](bool yes) { answers.emplace_back(yes ? "second yes" : "second no"); },
      true, "");
  ASSERT_EQ(OpenDialogs(), 2);
  // The index counts siblings of the same name from zero, so BG[1] is the second box and a bare BG
  // the first.
  EXPECT_EQ(TextOf("CoverView/BG[1]/Popup/Title"), "Second");

  // The first box's button lies under the second box's popup, between its buttons.
  ASSERT_TRUE(h.Click("CoverView/BG/Popup/Ok"));
  // The click is reported as done although the button never got it: the harness's result speaks of
  // the press, not of who received it.
  EXPECT_TRUE(answers.empty());
  EXPECT_EQ(OpenDialogs(), 2);

  ASSERT_TRUE(h.Click("CoverView/BG[1]/Popup/Cancel"));
  EXPECT_EQ(answers, std::vector<std::string>{"second no"});
  ASSERT_EQ(OpenDialogs(), 1);
  // With the second box gone, the path without an index still leads to the first, whose callback
  // has not run yet.
  EXPECT_EQ(TextOf("CoverView/BG/Popup/Title"), "First");

  ASSERT_TRUE(h.Click("CoverView/BG/Popup/Ok"));
  EXPECT_EQ(answers, (std::vector<std::string>{"second no", "first"}));
  EXPECT_EQ(OpenDialogs(), 0);
}

TEST_F(DialogsTest, TouchesMissingTheButtonsReachNothingBelow) {
  Game& g = game();
  const Vec2 popupCentre{g.SAFE_POSITION.x, g.SAFE_POSITION.y + g.BANNER_HEIGHT * 0.5f};
  int presses[3] = {};
  // Counts presses into the caller's slot by reference. The position is set before the move,
  // because the parent owns the button afterwards.
  auto addButton = [&](Node& parent, const char* name, Vec2 at, int& count) {
    auto button = g.CreateButton(
        name, "", {60, 60}, [&count] { ++count; }, "", "");
    button->position = {at.x, at.y, 0};
    parent.AddChild(std::move(button));
  };
  // Under the popup, under the shade only, and on a panel under the popup's title.
  addButton(*h.Find("GameView"), "Under Popup", popupCentre, presses[0]);
  // The popup is 400 high and ends 200 above its centre, so a 60-high button at 320, with its
  // lower edge at 290, is covered by the shade alone.
  addButton(*h.Find("GameView"), "Under Shade", popupCentre + Vec2{0, 320}, presses[1]);
  addButton(Cover(), "Panel Button", popupCentre + Vec2{0, 130}, presses[2]);

  g.ShowAlert("Title", "Body", "OK", nullptr, true, "Images/icon_cherry");
  for (const char* path : {"GameView/Under Popup", "GameView/Under Shade", "CoverView/Panel Button"})
    ASSERT_TRUE(h.Click(path)) << path;
  // Nothing below was pressed, and the touches on the shade did not close the box either.
  EXPECT_EQ(presses[0] + presses[1] + presses[2], 0);
  EXPECT_EQ(OpenDialogs(), 1);

  ASSERT_TRUE(h.Click("CoverView/BG/Popup/Ok"));
  for (const char* path : {"GameView/Under Popup", "GameView/Under Shade", "CoverView/Panel Button"})
    ASSERT_TRUE(h.Click(path)) << path;
  // The counterpart of the zero above: the same clicks now land, so it was the box that held them
  // back and not a badly placed button.
  EXPECT_EQ(presses[0], 1);
  EXPECT_EQ(presses[1], 1);
  EXPECT_EQ(presses[2], 1);
}

}  // namespace
}  // namespace vornix::test
