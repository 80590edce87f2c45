// The house network's consent module: required in the consent region until the
// player answers on the form, the answer kept in its own table of the game's file.
#include <sqlite3.h>
#include <unistd.h>

#include "platform/store/SqlitePreferencesStore.h"
#include "tests/platform/houseads/HouseAdsFixture.h"

namespace vornix::test {
namespace {

// The process id keeps test processes that run at once apart, and the counter does the same for
// several fixtures in one process. A file left by an earlier process with the same id is removed
// first, so a test starts without a stored answer. Nothing is created here.
std::filesystem::path FreshFile() {
  static int counter = 0;
  auto file = std::filesystem::temp_directory_path() /
              ("vornix-consent-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".sqlite");
  std::filesystem::remove(file);
  return file;
}

// The stored answer as an outside tool reads it: -1 without a row.
int StoredAnswer(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  // A connection of its own sees only what has been committed, so an answer the store still holds
  // back reads as -1.
  sqlite3_open(file.c_str(), &db);
  sqlite3_stmt* select = nullptr;
  int answer = -1;
  // A missing table fails at the prepare and an empty one at the step; both leave the answer at
  // -1.
  if (sqlite3_prepare_v2(db, "SELECT consented FROM ad_consent", -1, &select, nullptr) == SQLITE_OK &&
      sqlite3_step(select) == SQLITE_ROW)
    answer = sqlite3_column_int(select, 0);
  // Finalizing comes before closing, because sqlite3_close refuses a connection that still has a
  // statement. After a failed prepare the statement is null, which sqlite3_finalize accepts.
  sqlite3_finalize(select);
  sqlite3_close(db);
  return answer;
}

HouseAdSettings Region(bool eea) {
  HouseAdSettings settings;
  settings.isConsentRegion = eea;
  return settings;
}

// The game's preferences store holds the answer's table and commits it at the end
// of every frame, as in the game.
class ConsentInRegion : public HouseAdsTest {
 protected:
  ConsentInRegion() : HouseAdsTest(Region(true)) {
    store->Attach(sdk.ConsentTable());
    // The callback belongs to the base fixture's world, which outlives this class's members, and
    // one test closes the store midway and goes on running frames. Hence the check for null.
    world.OnEndOfFrame([this] {
      if (store) store->CommitFrame();
    });
  }
  // The store lets go of the file before the file is deleted.
  ~ConsentInRegion() override {
    store.reset();
    std::filesystem::remove(file);
  }

  // Update, then load the form; the loaded form or null.
  std::shared_ptr<ConsentForm> UpdateAndLoad(ConsentInformation& consent) {
    // Both calls report through callbacks, so a frame is run after each. The second callback
    // writes into a local variable and has to come before this method returns.
    consent.Update({}, [](std::optional<FormError>) {});
    Frames(1);
    std::shared_ptr<ConsentForm> form;
    consent.LoadConsentForm([&](std::shared_ptr<ConsentForm> f, std::optional<FormError>) { form = f; });
    Frames(1);
    return form;
  }

  // Declared before the store, whose initializer reads it; members are initialized in the order of
  // declaration.
  std::filesystem::path file = FreshFile();
  std::unique_ptr<SqlitePreferencesStore> store = std::make_unique<SqlitePreferencesStore>(file);
};

TEST_F(ConsentInRegion, IsRequiredUntilAnsweredAndTheAnswerIsKeptInItsOwnTable) {
  ConsentInformation& consent = sdk.Consent();
  EXPECT_EQ(consent.GetConsentStatus(), ConsentStatus::Unknown);
  auto form = UpdateAndLoad(consent);
  EXPECT_EQ(consent.GetConsentStatus(), ConsentStatus::Required);
  EXPECT_EQ(consent.GetPrivacyOptionsRequirementStatus(), PrivacyOptionsRequirementStatus::Required);
  ASSERT_TRUE(form);
  int dismissed = 0;
  // A clean dismissal adds 1 and one with an error adds 100, so 1 and later 2 mean one clean
  // callback per form, while an error on the second would give 101.
  form->Show([&](std::optional<FormError> error) { dismissed += error ? 100 : 1; });
  Frames(1);
  ASSERT_TRUE(Active("ConsentView/Box/Consent"));
  ASSERT_TRUE(Active("ConsentView/Box/Do not consent"));
  // The form is on screen and a frame has been committed, yet there is no row until the player
  // picks.
  EXPECT_EQ(StoredAnswer(file), -1);
  EXPECT_TRUE(Click("ConsentView/Box/Do not consent"));
  EXPECT_EQ(dismissed, 1);
  // Obtained says that the player has answered, not what: a refusal gives it too, stored as 0.
  EXPECT_EQ(consent.GetConsentStatus(), ConsentStatus::Obtained);
  EXPECT_EQ(StoredAnswer(file), 0);
  EXPECT_EQ(world.Find("ConsentView"), nullptr);

  // The privacy options ask again and replace the answer.
  consent.ShowPrivacyOptionsForm([&](std::optional<FormError> error) { dismissed += error ? 100 : 1; });
  Frames(1);
  EXPECT_TRUE(Click("ConsentView/Box/Consent"));
  EXPECT_EQ(dismissed, 2);
  EXPECT_EQ(StoredAnswer(file), 1);
}

TEST_F(ConsentInRegion, TheNextStartFindsTheAnswer) {
  auto form = UpdateAndLoad(sdk.Consent());
  form->Show([](std::optional<FormError>) {});
  Frames(1);
  Click("ConsentView/Box/Consent");

  // The first run ends here: its store closes before another opens the same file, and the
  // fixture's end-of-frame callback finds null from now on.
  store.reset();
  SqlitePreferencesStore nextStore(file);
  HouseAdHost nextHost(world, Region(true), nullptr);
  HouseAdsSdk next(nextHost);
  nextStore.Attach(next.ConsentTable());
  UpdateAndLoad(next.Consent());
  // No form was shown in this second run, so the status can only come from the stored answer.
  EXPECT_EQ(next.Consent().GetConsentStatus(), ConsentStatus::Obtained);
}

TEST_F(ConsentInRegion, TheFormTakesEveryTouchAndOnlyOneIsShownAtATime) {
  auto form = UpdateAndLoad(sdk.Consent());
  std::vector<std::string> answers;
  // Keeps the outcomes in the order they arrive, an error as its code and a clean dismissal as
  // "ok".
  auto note = [&](std::optional<FormError> error) {
    answers.push_back(error ? std::to_string(error->errorCode) : "ok");
  };
  form->Show(note);
  // The second call fails while the first form is still open. The first has not been answered, so
  // the error is the single entry after the frame.
  form->Show(note);
  Frames(1);
  EXPECT_EQ(answers, (std::vector<std::string>{std::to_string(kFormErrorInvalidOperation)}));
  // The backdrop takes the click, which is why this is true, but it does not dismiss the form.
  EXPECT_TRUE(Click("ConsentView/Backdrop"));
  EXPECT_NE(world.Find("ConsentView"), nullptr);
  EXPECT_TRUE(Click("ConsentView/Box/Consent"));
  EXPECT_EQ(answers.back(), "ok");
}

TEST_F(ConsentInRegion, TheFormStaysAboveABannerThatLoadsLaterAndAFullScreenAdAboveBoth) {
  world.CreateRoot("GameView");
  auto form = UpdateAndLoad(sdk.Consent());
  form->Show([](std::optional<FormError>) {});
  auto banner = sdk.CreateBannerView(kUnitId, {360, 90}, AdPosition::Bottom);
  banner->LoadAd({});
  // Gives the banner time to finish loading after the form is already up.
  Advance(1.05);
  std::shared_ptr<InterstitialAd> ad;
  sdk.LoadInterstitialAd(kUnitId, {}, [&](auto a, std::optional<AdError>) { ad = a; });
  Advance(1.05);
  ad->Show();
  std::vector<std::string> roots;
  for (auto& root : world.Roots()) roots.push_back(root->name);
  // Later roots lie above earlier ones. The banner loaded after the form was shown but still comes
  // before it, so the order does not simply follow creation.
  EXPECT_EQ(roots, (std::vector<std::string>{"GameView", "BannerView", "ConsentView", "AdView"}));
}

TEST_F(HouseAdsTest, OutsideTheRegionConsentIsNotRequiredAndNoFormExists) {
  ConsentInformation& consent = sdk.Consent();
  consent.Update({}, [](std::optional<FormError>) {});
  Frames(1);
  EXPECT_EQ(consent.GetConsentStatus(), ConsentStatus::NotRequired);
  EXPECT_FALSE(consent.IsConsentFormAvailable());
  // Both start empty, so a value afterwards shows that the callback ran and that it carried an
  // error.
  std::optional<FormError> loadError, privacyError;
  consent.LoadConsentForm([&](std::shared_ptr<ConsentForm>, std::optional<FormError> e) { loadError = e; });
  consent.ShowPrivacyOptionsForm([&](std::optional<FormError> e) { privacyError = e; });
  Frames(1);
  ASSERT_TRUE(loadError);
  EXPECT_EQ(loadError->errorCode, kFormErrorUnavailable);
  ASSERT_TRUE(privacyError);
  EXPECT_EQ(world.Find("ConsentView"), nullptr);
}

}  // namespace
}  // namespace vornix::test
