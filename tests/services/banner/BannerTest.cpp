#include "tests/services/banner/BannerFixture.h"

namespace vornix::test {
namespace {

using namespace std::chrono_literals;

TEST_F(BannerFixture, TheFirstLaunchAsksNothingAndTheSecondAsksWithPlatformAndLanguage) {
  PromoteBanner();
  LaunchOptions options;
  options.language = "pt_BR";
  Launch(options);
  Settle();
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_TRUE(h->world().services.Calls("http").empty());
  EXPECT_EQ(SecurityPlayerPrefs::GetInt("OpenCount", 0), 1);

  Launch(options);
  Settle();
  ASSERT_EQ(InfoRequests(), 1);
  EXPECT_EQ(server.Requests()[0], "/cross/?title=vornix&platform=android&lang=pt");
  EXPECT_TRUE(Shown());
  EXPECT_EQ(SecurityPlayerPrefs::GetInt("OpenCount", 0), 2);
}

TEST_F(BannerFixture, TheRequestNamesThePlatformAndTheLanguageCode) {
  struct Case {
    const char* platform;
    const char* language;
    const char* query;
  };
  const Case cases[] = {
      {"android", "pt_PT", "&platform=android&lang=pt"}, {"android", "uk_UA", "&platform=android&lang=en"},
      {"ios", "zh_TW", "&platform=ios&lang=tw"},         {"android", "zh-Hant", "&platform=android&lang=tw"},
      {"android", "xx_QQ", "&platform=android&lang=en"}, {"android", "zh_CN", "&platform=android&lang=zh"},
  };
  Launch();
  for (const auto& c : cases) {
    LaunchOptions options;
    options.platform = c.platform;
    options.language = c.language;
    Launch(options);
    Settle();
    ASSERT_FALSE(server.Requests().empty());
    EXPECT_EQ(server.Requests().back(), std::string("/cross/?title=vornix") + c.query) << c.language;
  }
}

TEST_F(BannerFixture, ReturningFourHoursAfterTheLastDisplayAsksAgain) {
  PromoteBanner();
  LaunchTwice();
  ASSERT_TRUE(Shown());
  EXPECT_EQ(StoredBanner(), game().DateTimeText(game().services().clock->UtcNow()));
  ASSERT_TRUE(h->Click("CoverView/BG/Banner/Close"));
  EXPECT_EQ(InfoRequests(), 1);

  Later(3h + 59min);
  ReturnFromBackground();
  Settle();
  EXPECT_EQ(InfoRequests(), 1);
  EXPECT_FALSE(Shown());

  Later(2min);  // 4 h 1 min after the display
  ReturnFromBackground();
  Settle();
  EXPECT_EQ(InfoRequests(), 2);
  EXPECT_TRUE(Shown());
}

TEST_F(BannerFixture, TheFirstReturnWithoutABannerOnlyNotesTheTime) {
  Promote(Pic("banner.png"));
  Launch();
  EXPECT_EQ(StoredBanner(), "");
  h->world().SendPause(true);
  EXPECT_EQ(StoredBanner(), "");  // going to the background changes nothing
  h->world().SendPause(false);
  EXPECT_EQ(StoredBanner(), game().DateTimeText(game().services().clock->UtcNow()));
  Settle();
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(BannerFixture, AStoredTimeThatNoLongerReadsCountsAsNone) {
  Promote(Pic("banner.png"));
  Launch();
  SecurityPlayerPrefs::SetString("banner", "not a date");
  ReturnFromBackground();
  EXPECT_EQ(StoredBanner(), game().DateTimeText(game().services().clock->UtcNow()));
  Settle();
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(BannerFixture, AnUnusableBodyShowsAndStoresNothing) {
  for (const std::string body :
       {"https://127.0.0.1/pics/banner.png", "|https://promo.example/game", "", "|"}) {
    server.Answer("/cross/", body);
    Launch();
    Launch();
    Settle();
    EXPECT_FALSE(Shown()) << body;
    EXPECT_EQ(StoredBanner(), "") << body;
    EXPECT_EQ(server.Requests().size(), 1u) << body;  // no picture was asked for
    h.reset();
    fs::remove_all(data);
    fs::create_directories(data);
    server.ClearRequests();
  }
}

TEST_F(BannerFixture, AnUpperCasePngNameIsCachedPngEncodedAndReadBackWithoutADownload) {
  Promote(Pic("Banner.PNG"));
  server.Answer("/pics/Banner.PNG", PictureBytes(300, 200, false));  // JPEG bytes
  LaunchTwice();
  ASSERT_TRUE(Shown());
  EXPECT_EQ(server.RequestsFor("/pics/Banner.PNG"), 1);
  ASSERT_EQ(CachedFiles(), std::set<std::string>{"Banner.PNG"});
  EXPECT_TRUE(HasPngSignature(CacheDir() / "Banner.PNG"));

  Launch();
  Settle();
  EXPECT_EQ(InfoRequests(), 2);
  EXPECT_EQ(server.RequestsFor("/pics/Banner.PNG"), 1);  // from the cache
  ASSERT_TRUE(Shown());
  EXPECT_EQ(h->Find("CoverView/BG/Banner")->size, (Vec2{300, 200}));
}

TEST_F(BannerFixture, AnyOtherNameIsCachedJpegEncoded) {
  Promote(Pic("banner.jpg"));
  server.Answer("/pics/banner.jpg", PictureBytes(120, 80, true));  // PNG bytes
  LaunchTwice();
  ASSERT_TRUE(Shown());
  EXPECT_TRUE(HasJpegSignature(CacheDir() / "banner.jpg"));
}

TEST_F(BannerFixture, ACachedFileThatDoesNotDecodeIsReplacedByADownload) {
  PromoteBanner();
  fs::create_directories(CacheDir());
  std::ofstream(CacheDir() / "banner.png") << "damaged";
  LaunchTwice();
  EXPECT_TRUE(Shown());
  EXPECT_EQ(server.RequestsFor("/pics/banner.png"), 1);
  EXPECT_TRUE(HasPngSignature(CacheDir() / "banner.png"));
}

TEST_F(BannerFixture, ThePopupFitsThePictureWithATenPercentMargin) {
  struct Case {
    int w, h;
    float scale;
    Vec2 download, close;
  };
  const Case cases[] = {
      {1200, 600, 640.0f / 1320.0f, {0, -230}, {590, 290}},
      {301, 201, 1, {0, -30}, {140, 90}},  // halves rounded toward zero
      {500, 1100, 1136.0f / 1210.0f, {0, -480}, {240, 540}},
  };
  Launch();
  for (const auto& c : cases) {
    const std::string name = "p" + std::to_string(c.w) + "x" + std::to_string(c.h) + ".png";
    Promote(Pic(name));
    server.Answer("/pics/" + name, PictureBytes(c.w, c.h, true));
    Launch();
    Settle();
    ASSERT_EQ(game().WIN_SIZE, (Vec2{640, 1136}));
    Node* bg = h->Find("CoverView/BG");
    Node* banner = h->Find("CoverView/BG/Banner");
    ASSERT_TRUE(bg && banner) << name;
    EXPECT_EQ(bg->size, game().WIN_SIZE);
    EXPECT_FLOAT_EQ(bg->GetImage()->color.a, 0.3f);
    EXPECT_TRUE(bg->GetImage()->raycastTarget);
    EXPECT_EQ(banner->size, (Vec2{float(c.w), float(c.h)}));
    EXPECT_FLOAT_EQ(banner->scale.x, c.scale) << name;
    EXPECT_FLOAT_EQ(banner->scale.y, c.scale) << name;
    EXPECT_FLOAT_EQ(banner->scale.z, 1);
    EXPECT_FLOAT_EQ(banner->position.y, game().SAFE_POSITION.y + game().BANNER_HEIGHT * 0.5f);
    Node* download = h->Find("CoverView/BG/Banner/Download");
    ASSERT_TRUE(download);
    EXPECT_EQ((Vec2{download->position.x, download->position.y}), c.download) << name;
    EXPECT_EQ(download->size, (Vec2{320, 80}));
    EXPECT_EQ(h->Find("CoverView/BG/Banner/Download/DownloadLabel")->GetText()->text, "DOWNLOAD");
    Node* close = h->Find("CoverView/BG/Banner/Close");
    ASSERT_TRUE(close);
    EXPECT_EQ((Vec2{close->position.x, close->position.y}), c.close) << name;
    ASSERT_TRUE(h->Click("CoverView/BG/Banner/Close"));
  }
}

TEST_F(BannerFixture, DownloadOpensTheLinkAndClosesThePopup) {
  PromoteBanner("https://promo.example/other-game");
  LaunchTwice();
  ASSERT_TRUE(game().isBannerView);
  const std::size_t sounds = h->audio().Played().size();
  ASSERT_TRUE(h->Click("CoverView/BG/Banner/Download"));
  EXPECT_EQ(h->audio().Played().size(), sounds);  // no button sound
  EXPECT_EQ(opened, std::vector<std::string>{"https://promo.example/other-game"});
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(game().isBannerView);

  // The next trigger may show a banner again.
  Later(4h + 1min);
  ReturnFromBackground();
  Settle();
  EXPECT_TRUE(Shown());
}

TEST_F(BannerFixture, ThePopupTakesTheTouchesMeantForTheGameAndCloseOpensNothing) {
  PromoteBanner();
  LaunchTwice();
  ASSERT_TRUE(Shown());
  const long long credit = game()._credit;
  ASSERT_TRUE(h->Click("GameView/BG/Button Box/Spin Button"));
  EXPECT_FALSE(game().isSpinning);
  EXPECT_EQ(game()._credit, credit);
  ASSERT_TRUE(h->Click("CoverView/BG/Banner/Close"));
  EXPECT_FALSE(Shown());
  EXPECT_TRUE(opened.empty());
}

TEST_F(BannerFixture, TwoFetchesAtOnceShowOnePopup) {
  PromoteBanner();
  Launch();
  Launch();                // the start hook's fetch is under way
  ReturnFromBackground();  // an early return notes the time only
  SecurityPlayerPrefs::SetString("banner", game().DateTimeText(game().services().clock->UtcNow() - 5h));
  ReturnFromBackground();  // a second fetch
  Settle();
  EXPECT_EQ(InfoRequests(), 2);
  int popups = 0;
  for (const auto& child : h->Find("CoverView")->Children()) popups += child->name == "BG";
  EXPECT_EQ(popups, 1);
}

}  // namespace
}  // namespace vornix::test
