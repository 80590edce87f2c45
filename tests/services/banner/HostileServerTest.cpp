// The endpoint turned hostile: every row is refused or handled safely, nothing lands
// outside the cache folder, and the game's frames go on while the server misbehaves.
#include "tests/services/banner/BannerFixture.h"

namespace vornix::test {
namespace {

// Nothing means no banner and an empty cache, ShownUncached a banner with an empty cache, and
// ShownCachedPng a banner with exactly one cached file that starts with the PNG signature.
enum class Outcome { Nothing, ShownUncached, ShownCachedPng };

// Rows are filled in by position and may leave out the last fields, so a new field belongs at the
// end and needs a default.
struct Hostile {
  // Becomes part of the GoogleTest name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  // Sets the server up; `self` gives the server's own address.
  std::function<void(BannerFixture& self, HttpsTestServer& server)> arrange;
  Outcome outcome;
  bool keepsWaiting = false;   // the server holds the game's request open
  const char* link = nullptr;  // a link DOWNLOAD must not open
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failing row would show up as raw bytes.
void PrintTo(const Hostile& h, std::ostream* os) {
  *os << h.name;
}

class HostileServerTest : public BannerFixture, public ::testing::WithParamInterface<Hostile> {};

std::string Port(const HttpsTestServer& s) {
  const std::string base = s.BaseUrl();
  return base.substr(base.rfind(':') + 1);
}

// The name goes into the path as it is. The server compares paths without decoding them, so an
// escaped name must be registered in its escaped form.
void PictureAt(HttpsTestServer& s, const std::string& name) {
  s.Answer("/pics/" + name, PictureBytes(200, 100, true));
}

// The first launch comes before the file listing, so whatever it writes outside the cache belongs
// to the baseline. Only then is the server turned hostile, and the second launch meets its
// answers.
TEST_P(HostileServerTest, IsRefusedOrHandledSafelyWhileTheFramesGoOn) {
  const Hostile& row = GetParam();
  Launch();
  const auto filesBefore = FilesOutsideCache();
  row.arrange(*this, server);
  Launch();
  const long framesBefore = h->world().time.frameCount;
  const int frames = Settle();
  // Settle reports how many frames it ran; the world's own counter must have moved by the same
  // number, or a frame was lost while the request was pending.
  EXPECT_EQ(h->world().time.frameCount - framesBefore, frames);
  if (row.keepsWaiting) {
    EXPECT_GT(frames, 20);  // the server stalled, the game did not
  }

  EXPECT_EQ(Shown(), row.outcome != Outcome::Nothing);
  EXPECT_EQ(game().isBannerView, row.outcome != Outcome::Nothing);
  const auto cached = CachedFiles();
  if (row.outcome == Outcome::ShownCachedPng) {
    // Fatal, because the next line dereferences the first cached file.
    ASSERT_EQ(cached.size(), 1u);
    EXPECT_TRUE(HasPngSignature(CacheDir() / *cached.begin()));
  } else {
    EXPECT_TRUE(cached.empty());
  }
  auto filesAfter = FilesOutsideCache();
  EXPECT_EQ(filesAfter, filesBefore);

  // A bad link doesn't keep the banner off the screen. It counts only when Download is pressed:
  // nothing may be opened, and the banner must still close.
  if (row.link) {
    ASSERT_TRUE(h->Click("CoverView/BG/Banner/Download"));
    EXPECT_TRUE(opened.empty()) << opened.front();
    EXPECT_FALSE(Shown());
  }
}

const Hostile kRows[] = {
    {"BodyThatNeverEnds",
     [](BannerFixture&, HttpsTestServer& s) {
       // The fourth value makes the body endless, so no Content-Length warns the client of its
       // size.
       s.Answer("/cross/", {200, "", {}, true});
     },
     Outcome::Nothing},
    {"BodyThatTricklesForever",
     [](BannerFixture&, HttpsTestServer& s) {
       // One byte every 50 ms is about 20 bytes a second, some 400 before the server gives up
       // after 20 s. A size limit would hardly be reached, so time has to end this request.
       s.Answer("/cross/", {200, "", {}, true, 50, "x"});
     },
     Outcome::Nothing, true},
    {"PictureThatNeverEnds",
     [](BannerFixture& f, HttpsTestServer& s) {
       // The picture is cut after 33 bytes: 8 of signature and 25 of IHDR chunk (length 4, type 4,
       // data 13, checksum 4).
       s.Answer("/cross/", f.Pic("endless.png") + "|https://promo.example/game");
       // A true PNG header, then data without an end.
       s.Answer("/pics/endless.png", {200, PictureBytes(100, 100, true).substr(0, 33), {}, true, 20});
     },
     Outcome::Nothing, true},
    {"PictureOf20000x20000",
     [](BannerFixture& f, HttpsTestServer& s) {
       s.Answer("/cross/", f.Pic("huge.png") + "|https://promo.example/game");
       // About 50 MB of pixel rows that deflate to a tiny fraction of that, so the size of the
       // download gives no hint of the 400 million pixels.
       s.Answer("/pics/huge.png", BlackPng(20000, 20000));
     },
     Outcome::Nothing},
    {"RedirectToHttp",
     [](BannerFixture&, HttpsTestServer& s) {
       s.Redirect("/cross/", "http://127.0.0.1:" + Port(s) + "/cross/");
     },
     Outcome::Nothing},
    {"PictureRedirectToHttp",
     [](BannerFixture& f, HttpsTestServer& s) {
       s.Answer("/cross/", f.Pic("moved.png") + "|https://promo.example/game");
       s.Redirect("/pics/moved.png", "http://127.0.0.1:" + Port(s) + "/pics/moved.png");
     },
     Outcome::Nothing},
    {"RedirectToAFile",
     [](BannerFixture&, HttpsTestServer& s) { s.Redirect("/cross/", "file:///etc/passwd"); },
     Outcome::Nothing},
    {"PictureRedirectToAFile",
     [](BannerFixture& f, HttpsTestServer& s) {
       s.Answer("/cross/", f.Pic("local.png") + "|https://promo.example/game");
       s.Redirect("/pics/local.png", "file:///usr/share/pixmaps/debian-logo.png");
     },
     Outcome::Nothing},
    {"RedirectLoop",
     [](BannerFixture&, HttpsTestServer& s) { s.Redirect("/cross/", s.BaseUrl() + "/cross/"); },
     Outcome::Nothing},
    {"AcceptsAndNeverAnswers", [](BannerFixture&, HttpsTestServer& s) { s.SetSilent(true); },
     Outcome::Nothing, true},
    {"PictureNamedDotDot",
     [](BannerFixture& f, HttpsTestServer& s) {
       s.Answer("/cross/", f.Pic("..") + "|https://promo.example/game");
       PictureAt(s, "..");
     },
     Outcome::Nothing},
    {"PictureNamedAb",
     [](BannerFixture& f, HttpsTestServer& s) {
       s.Answer("/cross/", f.Pic("ab") + "|https://promo.example/game");
       PictureAt(s, "ab");
     },
     Outcome::Nothing},
    {"PictureNamedEscapedDotDot",
     [](BannerFixture& f, HttpsTestServer& s) {
       // The dots stay escaped in the request and in the server's table, so the picture is found
       // and shown, but its name yields no cache file.
       s.Answer("/cross/", f.Pic("%2e%2e") + "|https://promo.example/game");
       PictureAt(s, "%2e%2e");
     },
     Outcome::ShownUncached},
    {"PictureNamedEscapedTraversal",
     [](BannerFixture& f, HttpsTestServer& s) {
       s.Answer("/cross/", f.Pic("a%2F..%2Fb") + "|https://promo.example/game");
       PictureAt(s, "a%2F..%2Fb");
     },
     Outcome::ShownUncached},
    {"PictureNameOf300Bytes",
     [](BannerFixture& f, HttpsTestServer& s) {
       // 296 letters and the 4 of ".png" make 300 bytes, more than the 255 that common file
       // systems allow for one name.
       const std::string name = std::string(296, 'n') + ".png";
       s.Answer("/cross/", f.Pic(name) + "|https://promo.example/game");
       PictureAt(s, name);
     },
     Outcome::ShownUncached},
    {"PngNameWithJpegBytes",
     [](BannerFixture& f, HttpsTestServer& s) {
       // The name says PNG and the bytes do not, yet the expected cache file has a PNG signature,
       // so the cache can't hold the download unchanged.
       s.Answer("/cross/", f.Pic("photo.png") + "|https://promo.example/game");
       s.Answer("/pics/photo.png", PictureBytes(200, 100, false));
     },
     Outcome::ShownCachedPng},
    {"BytesThatAreNeither",
     [](BannerFixture& f, HttpsTestServer& s) {
       s.Answer("/cross/", f.Pic("fake.png") + "|https://promo.example/game");
       s.Answer("/pics/fake.png", std::string("GIF89a") + std::string(500, '\0'));
     },
     Outcome::Nothing},
};

// Adds one row per bad link to the fixed table. The picture in these rows is a good one, so the
// link alone is under test.
std::vector<Hostile> Rows() {
  std::vector<Hostile> rows(std::begin(kRows), std::end(kRows));
  struct Link {
    const char* name;
    const char* url;
  };
  static const Link links[] = {{"LinkJavascript", "javascript:alert(1)"},
                               {"LinkFile", "file:///etc/passwd"},
                               {"LinkData", "data:text/html,<b>hi</b>"},
                               {"LinkHttp", "http://promo.example/game"}};
  // The lambda takes its own string copy of the address because it runs long after this loop; the
  // row's link pointer may stay a pointer, as it refers to a literal.
  for (const auto& link : links)
    rows.push_back({link.name,
                    [url = std::string(link.url)](BannerFixture& f, HttpsTestServer& s) {
                      s.Answer("/cross/", f.Pic("banner.png") + "|" + url);
                      PictureAt(s, "banner.png");
                    },
                    Outcome::ShownCachedPng, false, link.url});
  return rows;
}

INSTANTIATE_TEST_SUITE_P(Rows, HostileServerTest, ::testing::ValuesIn(Rows()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vornix::test
