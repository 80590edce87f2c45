// The allow-list in front of the system's URL opener: what passes, what is refused,
// and how store addresses become web pages on a desktop.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "platform/url/AllowListUrlOpener.h"
#include "platform/url/RecordingUrlOpener.h"

namespace vornix {
namespace {

// Checks which addresses reach the system's opener and in what form. Each UrlCase is run through
// an AllowListUrlOpener whose system call is a lambda that records the address, so the test sees
// both the result and what was passed on. Separate tests cover the refusal log, the mode that
// keeps store addresses as they are, a system call that fails or is absent, and the recording
// double used by other tests.
struct UrlCase {
  const char* what;
  std::string url;
  std::string opened;  // "" when refused
};

void PrintTo(const UrlCase& c, std::ostream* os) {
  *os << c.what;
}

class AllowListUrlOpenerTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(AllowListUrlOpenerTest, OpensOnlyWhatPassesTheCheck) {
  const UrlCase& c = GetParam();
  std::vector<std::string> opened;
  AllowListUrlOpener opener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  const bool result = opener.Open(c.url);
  if (c.opened.empty()) {
    EXPECT_FALSE(result);
    // The streamed message is evaluated only when the check fails, and then the list is not empty,
    // so front() is valid there.
    EXPECT_TRUE(opened.empty()) << opened.front();
  } else {
    EXPECT_TRUE(result);
    // Comparing the whole list also shows that the address was passed on exactly once.
    EXPECT_EQ(opened, std::vector<std::string>{c.opened});
  }
}

const UrlCase kCases[] = {
    // Store addresses become the store's web pages.
    {"store details", "market://details?id=com.quillmere.vornix",
     "https://play.google.com/store/apps/details?id=com.quillmere.vornix"},
    {"store search", "market://search?q=pub:Quillmere",
     "https://play.google.com/store/search?q=pub:Quillmere&c=apps"},
    {"store search with a fragment", "market://search?q=x#top",
     "https://play.google.com/store/search?q=x&c=apps#top"},
    {"scheme in capitals", "MARKET://details?id=a.b", "https://play.google.com/store/apps/details?id=a.b"},
    // Web pages pass unchanged.
    {"https", "https://example.com/promo?x=1&y=%20", "https://example.com/promo?x=1&y=%20"},
    {"https in capitals", "HTTPS://example.com/", "HTTPS://example.com/"},
    // Refused.
    {"empty", "", ""},
    {"no scheme", "example.com/page", ""},
    {"file", "file:///etc/passwd", ""},
    {"javascript", "javascript:alert(1)", ""},
    {"data", "data:text/html,<b>x</b>", ""},
    {"look-alike scheme", "https-evil://example.com", ""},
    {"web address without a host", "https:example.com", ""},
    {"web address with an empty host", "https:///path", ""},
    {"space", "https://example.com/a b", ""},
    {"leading space", " https://example.com", ""},
    {"newline", "https://example.com/\nfile:///etc/passwd", ""},
    {"tab", "https://example.com/\tx", ""},
    {"nul byte", std::string("https://example.com/\0x", 22), ""},
    {"DEL", "https://example.com/\x7f", ""},
    {"C1 control in UTF-8", "https://example.com/\xc2\x85x", ""},
    {"store address with a newline", "market://details?id=a\n", ""},
    // Only https and the two store forms, since a link may come from the network.
    {"http", "http://example.com", ""},
    {"other store address", "market://dev?id=123", ""},
    {"store address without an id", "market://details?id=", ""},
    {"store search without a query", "market://search?q=&x=1", ""},
    {"store address hiding a script", "market:javascript:alert(1)", ""},
    {"store form after another path", "market://x//details?id=a", ""},
    {"too long", "https://example.com/" + std::string(2048 - 20 + 1, 'a'), ""},
    {"not UTF-8", "https://example.com/\xc3(", ""},
    {"overlong UTF-8 slash", "https://example.com/\xc0\xaf", ""},
    {"right-to-left override", "https://example.com/\xe2\x80\xaegpj.exe", ""},
    {"left-to-right mark", "https://exa\xe2\x80\x8emple.com", ""},
    {"line separator", "https://example.com/\xe2\x80\xa8x", ""},
    {"longest address", "https://example.com/" + std::string(2048 - 20, 'a'),
     "https://example.com/" + std::string(2048 - 20, 'a')},
};

// GoogleTest does not accept spaces or punctuation in test names, so each such character becomes
// an underscore: "C1 control in UTF-8" turns into C1_control_in_UTF_8. Names must stay unique
// after this, so two cases may not differ in punctuation alone.
INSTANTIATE_TEST_SUITE_P(Urls, AllowListUrlOpenerTest, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string name;
  // The cast to unsigned char is needed because std::isalnum is undefined for negative values,
  // which a plain char can hold.
  for (char ch : std::string(info.param.what))
    name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return name;
});

TEST(AllowListUrlOpener, LogsEveryRefusalOnOneLine) {
  std::vector<std::string> log;
  AllowListUrlOpener opener([](const std::string&) { return true; },
                            [&log](std::string_view line) { log.emplace_back(line); });
  // Both the http scheme and the newline would be reason to refuse; the log names the character.
  // The newline is written as \x0a, so an address cannot split the log entry or add a line of its
  // own.
  EXPECT_FALSE(opener.Open("http://example.com/\n"));
  EXPECT_TRUE(opener.Open("https://example.com"));
  // One entry after two calls: the address that passed is not logged.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0],
            "refused to open the address 'http://example.com/\\x0a': it holds a space, control or "
            "direction character");
}

TEST(AllowListUrlOpener, GivesTheGameItsOwnStoreAddressOffTheDesktop) {
  std::vector<std::string> opened;
  // The last argument turns off the desktop translation, so the market address arrives unchanged
  // for the phone's store to handle. The null in front of it means no log.
  AllowListUrlOpener phone(
      [&opened](const std::string& url) {
        opened.push_back(url);
        return true;
      },
      nullptr, false);
  EXPECT_TRUE(phone.Open("market://details?id=a.b"));
  EXPECT_EQ(opened, std::vector<std::string>{"market://details?id=a.b"});
}

TEST(AllowListUrlOpener, ReportsWhatTheSystemCallSays) {
  // Passing the check is not enough: the result is also false when the system could not open the
  // address.
  AllowListUrlOpener failing([](const std::string&) { return false; });
  EXPECT_FALSE(failing.Open("https://example.com"));
  // With no system call at all, Open reports failure instead of trying to call it.
  AllowListUrlOpener missing(nullptr);
  EXPECT_FALSE(missing.Open("https://example.com"));
}

TEST(AllowListUrlOpener, NonAsciiTextIsNotAControlCharacter) {
  // UTF-8 letters (here "é" = C3 A9) are not controls and pass as they are.
  EXPECT_EQ(AllowListUrlOpener::Resolve("https://example.com/caf\xc3\xa9"),
            "https://example.com/caf\xc3\xa9");
}

TEST(RecordingUrlOpener, KeepsEveryAddressInOrder) {
  RecordingUrlOpener opener;
  EXPECT_TRUE(opener.Open("market://details?id=a"));
  EXPECT_TRUE(opener.Open("file:///x"));  // a double for tests: it judges nothing
  EXPECT_EQ(opener.Urls(), (std::vector<std::string>{"market://details?id=a", "file:///x"}));
}

}  // namespace
}  // namespace vornix
