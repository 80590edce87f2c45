/*
 * Checks CacheFolder on the real file system: which names it accepts, how it writes, reads and
 * removes files, and what it does when the folder or an entry in it is a link, a FIFO or a folder.
 * The fixture works in a directory of its own under the temp path, cleared before and after each
 * of its tests; the cache folder is a child of it, so a test can plant something at the folder's
 * path or beside it before calling the cache. The name and root tests do without the fixture
 * because they call static functions, and the root test steers its results through environment
 * variables of the process.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>

#include "platform/files/CacheFolder.h"

namespace vornix {
namespace {

namespace fs = std::filesystem;

class CacheFolderTest : public ::testing::Test {
 protected:
  // The process id keeps two runs of the test binary apart; tests within one process share this
  // path and rely on the clearing in SetUp and TearDown.
  fs::path top = fs::temp_directory_path() / ("vornix-cache-test-" + std::to_string(::getpid()));
  // Declared after top because its initialiser reads top. SetUp runs after the members are built,
  // so the folder is absent when a test body begins.
  CacheFolder cache{top / "cache"};
  void SetUp() override { fs::remove_all(top); }
  void TearDown() override { fs::remove_all(top); }
};

TEST(CacheFolderNames, OnlyPlainFileNamesAreUsed) {
  struct Case {
    std::string name;
    bool plain;
  };
  // The length limit is inclusive: 128 characters pass and 129 do not. The last name needs its
  // explicit length of 3, since a plain literal would end at the zero byte and become "a", which
  // is a plain name.
  const Case cases[] = {
      {"banner_01.png", true},
      {"A-b.c.JPG", true},
      {"abc", true},
      {".hidden", true},
      {std::string(128, 'a'), true},
      {std::string(129, 'a'), false},
      {"", false},
      {".", false},
      {"..", false},
      {"%2e%2e", false},
      {"a%2F..%2Fb", false},
      {"a/b", false},
      {"a\\b", false},
      {"a b", false},
      {"p.png?x=1", false},
      {"p.png#top", false},
      {"é.png", false},
      {std::string("a\0b", 3), false},
  };
  for (const auto& c : cases) EXPECT_EQ(CacheFolder::IsPlainName(c.name), c.plain) << c.name;
}

TEST_F(CacheFolderTest, WritesReplacesAndReadsAFileInsideTheFolder) {
  EXPECT_FALSE(cache.Exists("p.png"));
  ASSERT_TRUE(cache.Write("p.png", {1, 2, 3}));  // makes the folder
  // The second write must replace the first rather than add to it, so the read below expects 4, 5
  // and not five bytes.
  ASSERT_TRUE(cache.Write("p.png", {4, 5}));
  EXPECT_TRUE(cache.Exists("p.png"));
  EXPECT_EQ(cache.Read("p.png", 100), (std::vector<std::uint8_t>{4, 5}));
  EXPECT_EQ(*cache.PathOf("p.png"), top / "cache" / "p.png");
  // Nothing but the file itself is left in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(top / "cache"), fs::directory_iterator()), 1);
  cache.Remove("p.png");
  EXPECT_FALSE(cache.Exists("p.png"));
}

TEST_F(CacheFolderTest, AFileOverTheLimitIsNotRead) {
  // One byte over the limit of 100: the file is refused as a whole, not cut to size, while a limit
  // equal to its 101 bytes lets it through.
  ASSERT_TRUE(cache.Write("big.png", std::vector<std::uint8_t>(101, 7)));
  EXPECT_FALSE(cache.Read("big.png", 100));
  EXPECT_TRUE(cache.Read("big.png", 101));
}

TEST_F(CacheFolderTest, NamesThatAreNotPlainTouchNothing) {
  // Made by hand because no Write below succeeds, and the is_empty check at the end needs the
  // folder to exist.
  fs::create_directories(top / "cache");
  // Lies beside the cache folder, exactly where "../outside.png" would lead if the name were
  // joined to the path.
  std::ofstream(top / "outside.png") << "keep";
  for (const std::string name : {"..", "../outside.png", "%2e%2e", "a%2F..%2Fb"}) {
    EXPECT_FALSE(cache.Write(name, {1})) << name;
    EXPECT_FALSE(cache.Read(name, 100)) << name;
    EXPECT_FALSE(cache.Exists(name)) << name;
    // Remove is given the same names; whether it touched anything shows in the two checks after
    // the loop.
    cache.Remove(name);
  }
  EXPECT_TRUE(fs::exists(top / "outside.png"));
  EXPECT_TRUE(fs::is_empty(top / "cache"));
}

// A planted entry under a cached picture's name is never followed or read: a link to
// a file elsewhere, a FIFO, a folder. Writing replaces the entry itself and removing
// removes it, while what a link points at stays as it was.
TEST_F(CacheFolderTest, EntriesThatAreNoRegularFileAreNeitherFollowedNorRead) {
  fs::create_directories(top / "cache");
  const fs::path elsewhere = top / "elsewhere.png";
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> plant;
  };
  const Case cases[] = {
      {"a link to a file elsewhere", [&](const fs::path& at) { fs::create_symlink(elsewhere, at); }},
      {"a FIFO", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
      {"a folder", [](const fs::path& at) { fs::create_directory(at); }},
  };
  for (const auto& c : cases) {
    // Written anew for each case, so that damage done in one round cannot show up in the next.
    std::ofstream(elsewhere) << "keep";
    const fs::path at = top / "cache" / "pic.png";
    // remove_all deletes a link itself and does not follow it.
    fs::remove_all(at);
    c.plant(at);
    EXPECT_FALSE(cache.Exists("pic.png")) << c.what;
    // Nobody writes to the FIFO, so an ordinary blocking open for reading would hang the test here
    // instead of failing.
    EXPECT_FALSE(cache.Read("pic.png", 100)) << c.what;
    // symlink_status looks at the entry and not at a link's target. It has to be asked before
    // Write, which may put a regular file in the entry's place.
    const bool isFolder = fs::is_directory(fs::symlink_status(at));
    // A folder is not replaced by a file; anything else is, itself.
    EXPECT_EQ(cache.Write("pic.png", {9}), !isFolder) << c.what;
    if (!isFolder) {
      EXPECT_EQ(cache.Read("pic.png", 100), (std::vector<std::uint8_t>{9})) << c.what;
    }
    cache.Remove("pic.png");
    // A write through the link would leave the byte 9 here, and a removal through it would leave
    // nothing to read.
    std::ifstream kept(elsewhere);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep") << c.what;
  }
}

TEST_F(CacheFolderTest, AFolderPlacedThroughALinkIsNotUsed) {
  fs::create_directories(top / "target");
  std::ofstream(top / "target" / "pic.png") << "theirs";
  // Here pic.png is a regular file and the folder is the link, so a check of the entry alone would
  // let it pass; the folder itself has to be checked too.
  fs::create_symlink(top / "target", top / "cache");
  EXPECT_FALSE(cache.Exists("pic.png"));
  EXPECT_FALSE(cache.Read("pic.png", 100));
  EXPECT_FALSE(cache.Write("pic.png", {1}));
  cache.Remove("pic.png");
  std::ifstream kept(top / "target" / "pic.png");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "theirs");
}

TEST(CacheFolderRoot, FollowsTheDataFolderElseTheDesktopsCacheFolder) {
  const char* savedXdg = std::getenv("XDG_CACHE_HOME");
  // Copied because setenv and unsetenv may invalidate the pointer from getenv; after this the
  // pointer serves just to tell whether the variable was set.
  const std::string xdg = savedXdg ? savedXdg : "";
  EXPECT_EQ(CacheFolder::DefaultRoot("/data/v"), fs::path("/data/v/cache"));
  setenv("XDG_CACHE_HOME", "/xdg/cache", 1);
  EXPECT_EQ(CacheFolder::DefaultRoot(""), fs::path("/xdg/cache/vornix"));
  unsetenv("XDG_CACHE_HOME");
  if (const char* home = std::getenv("HOME"); home && *home) {
    EXPECT_EQ(CacheFolder::DefaultRoot(""), fs::path(home) / ".cache" / "vornix");
  }
  // Without HOME, or with one that is no absolute path, the password database's home;
  // a relative XDG folder counts as none.
  const char* savedHome = std::getenv("HOME");
  const std::string home = savedHome ? savedHome : "";
  const passwd* user = ::getpwuid(::getuid());
  ASSERT_NE(user, nullptr);
  // The cast gives the three elements one type, which a braced list in a range-for needs. Null
  // stands for an unset HOME, as setenv takes no null value.
  for (const char* value : {static_cast<const char*>(nullptr), "", "relative/home"}) {
    if (value)
      setenv("HOME", value, 1);
    else
      unsetenv("HOME");
    setenv("XDG_CACHE_HOME", "relative/cache", 1);
    EXPECT_EQ(CacheFolder::DefaultRoot(""), fs::path(user->pw_dir) / ".cache" / "vornix")
        << (value ? value : "unset");
  }
  if (savedHome) setenv("HOME", home.c_str(), 1);
  unsetenv("XDG_CACHE_HOME");
  if (savedXdg) setenv("XDG_CACHE_HOME", xdg.c_str(), 1);
}

}  // namespace
}  // namespace vornix
