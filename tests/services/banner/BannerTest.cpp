#include <algorithm>
#include <condition_variable>
#include <iostream>
#include <mutex>
#include <thread>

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
  EXPECT_EQ(h->prefs().GetInt("OpenCount", 0), 1);

  Launch(options);
  Settle();
  ASSERT_EQ(InfoRequests(), 1);
  EXPECT_EQ(server.Requests()[0], "/cross/?title=vornix&platform=android&lang=pt");
  EXPECT_TRUE(Shown());
  EXPECT_EQ(h->prefs().GetInt("OpenCount", 0), 2);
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
  h->prefs().SetString("banner", "not a date");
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

// A cached file of no use (it does not decode, or it is over the pixel cap of
// 2048 x 2048) is deleted and the picture fetched again; one at the cap is shown from
// the cache.
TEST_F(BannerFixture, ACachedFileOfNoUseIsReplacedByADownload) {
  const struct {
    const char* what;
    std::string cached;
    int downloads;
    Vec2 shown;
  } cases[] = {
      {"damaged", "damaged", 1, {300, 200}},
      {"over the cap", BlackPng(4096, 4096), 1, {300, 200}},
      {"over the cap by one row", BlackPng(2048, 2049), 1, {300, 200}},
      {"at the cap", BlackPng(2048, 2048), 0, {2048, 2048}},
  };
  for (const auto& c : cases) {
    h.reset();
    fs::remove_all(data);
    server.ClearRequests();
    PromoteBanner();
    fs::create_directories(CacheDir());
    std::ofstream(CacheDir() / "banner.png", std::ios::binary) << c.cached;
    LaunchTwice();
    ASSERT_TRUE(Shown()) << c.what;
    EXPECT_EQ(h->Find("CoverView/BG/Banner")->size, c.shown) << c.what;
    EXPECT_EQ(server.RequestsFor("/pics/banner.png"), c.downloads) << c.what;
    EXPECT_TRUE(HasPngSignature(CacheDir() / "banner.png")) << c.what;
    EXPECT_EQ(CachedFiles(), std::set<std::string>{"banner.png"}) << c.what;
  }
}

// SDL_image's codec, noting the thread each call runs on; a decode can be held until
// the test lets it go.
class WatchedCodec : public PictureCodec {
 public:
  std::optional<DecodedPicture> Decode(std::span<const std::uint8_t> bytes, std::int64_t maxPixels,
                                       std::string& error) override {
    Note();
    std::unique_lock lock(_mutex);
    _released.wait(lock, [this] { return !_isHeld; });
    lock.unlock();
    return _codec.Decode(bytes, maxPixels, error);
  }
  std::vector<std::uint8_t> EncodePng(const DecodedPicture& picture) override {
    Note();
    return _codec.EncodePng(picture);
  }
  std::vector<std::uint8_t> EncodeJpeg(const DecodedPicture& picture) override {
    Note();
    return _codec.EncodeJpeg(picture);
  }
  void Hold() {
    std::lock_guard lock(_mutex);
    _isHeld = true;
  }
  void Release() {
    {
      std::lock_guard lock(_mutex);
      _isHeld = false;
    }
    _released.notify_all();
  }
  int CallsOn(std::thread::id thread) const {
    std::lock_guard lock(_mutex);
    return int(std::count(_threads.begin(), _threads.end(), thread));
  }
  int Calls() const {
    std::lock_guard lock(_mutex);
    return int(_threads.size());
  }

 private:
  void Note() {
    std::lock_guard lock(_mutex);
    _threads.push_back(std::this_thread::get_id());
  }
  SdlPictureCodec _codec;
  mutable std::mutex _mutex;
  std::condition_variable _released;
  bool _isHeld = false;
  std::vector<std::thread::id> _threads;
};

// A picture at the cap is decoded and encoded for the cache on another thread, and
// frames go on while it decodes: held in its decode, the game runs frame after frame
// and shows the popup at the end of the frame after the decode is let go. Each frame's
// length is measured with the frame clock and printed, not judged: timings belong to
// the benchmark (banner_bench).
TEST_F(BannerFixture, APictureAtTheCapIsDecodedOffTheMainThreadWhileFramesGoOn) {
  auto watched = std::make_shared<WatchedCodec>();
  codec = watched;
  Promote(Pic("cap.png"));
  server.Answer("/pics/cap.png", BlackPng(2048, 2048));
  Launch();
  watched->Hold();
  Launch();
  using FrameClock = std::chrono::steady_clock;
  FrameClock::duration longest{};
  const auto frame = [&] {
    const auto start = FrameClock::now();
    h->Frames(1);
    longest = std::max(longest, FrameClock::now() - start);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  };
  for (int i = 0; i < 20000 && watched->Calls() == 0; ++i) frame();
  ASSERT_EQ(watched->Calls(), 1) << "the decode never started";
  for (int i = 0; i < 30; ++i) frame();
  EXPECT_FALSE(Shown());
  EXPECT_EQ(h->session().backgroundWork().Pending(), 1);
  watched->Release();
  for (int i = 0; i < 20000 && h->session().backgroundWork().Pending() > 0; ++i) frame();
  frame();
  ASSERT_TRUE(Shown());
  EXPECT_EQ(h->Find("CoverView/BG/Banner")->size, (Vec2{2048, 2048}));
  EXPECT_EQ(watched->Calls(), 2);  // the decode, then the cache's PNG
  EXPECT_EQ(watched->CallsOn(std::this_thread::get_id()), 0);
  EXPECT_TRUE(HasPngSignature(CacheDir() / "cap.png"));
  const auto ms = std::chrono::duration<double, std::milli>(longest).count();
  RecordProperty("longest_frame_ms", std::to_string(ms));
  std::cout << "longest frame while a 2048 x 2048 picture downloaded and decoded: " << ms << " ms\n";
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

// The ad banner reports its height when its first ad loads, which may be after the
// popup opened: the popup moves with it and keeps half the banner's height above the
// safe area's centre.
TEST_F(BannerFixture, ThePopupFollowsABannerHeightReportedAfterItOpened) {
  PromoteBanner();
  LaunchTwice();
  Node* banner = h->Find("CoverView/BG/Banner");
  ASSERT_TRUE(banner);
  const float before = game().BANNER_HEIGHT;
  game().OnBannerHeight(300);  // physical pixels; 1136 of them span the design height
  ASSERT_FLOAT_EQ(game().BANNER_HEIGHT, 305);
  ASSERT_NE(game().BANNER_HEIGHT, before);
  EXPECT_FLOAT_EQ(banner->position.x, game().SAFE_POSITION.x);
  EXPECT_FLOAT_EQ(banner->position.y, game().SAFE_POSITION.y + 305 * 0.5f);
  ASSERT_TRUE(h->Click("CoverView/BG/Banner/Close"));
  game().OnBannerHeight(100);  // a closed popup is gone, nothing to move
  EXPECT_FALSE(Shown());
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
  h->prefs().SetString("banner", game().DateTimeText(game().services().clock->UtcNow() - 5h));
  ReturnFromBackground();  // a second fetch
  Settle();
  EXPECT_EQ(InfoRequests(), 2);
  int popups = 0;
  for (const auto& child : h->Find("CoverView")->Children()) popups += child->name == "BG";
  EXPECT_EQ(popups, 1);
}

}  // namespace
}  // namespace vornix::test
