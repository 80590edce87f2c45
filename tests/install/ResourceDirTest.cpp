// Which resource folder the program picks, from VORNIX_RESOURCES and its own location.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/ResourceDir.h"

namespace {

namespace fs = std::filesystem;

// Builds small folder trees under a temporary root and checks which one vornix::FindResourceDir
// returns, or what error text it leaves. One test covers the order of choice, the other the
// reasons for refusing a folder. The cases of a test share one root, so each empties it before
// making its own tree. The root carries the test's name, which keeps the two tests apart if they
// run at once.
class ResourceDirTest : public ::testing::Test {
 protected:
  fs::path root =
      fs::temp_directory_path() /
      ("vornix-resource-dir-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  void SetUp() override { fs::remove_all(root); }
  void TearDown() override { fs::remove_all(root); }

  // A folder as the build makes it: Images/ and settings.json.
  void MakeResources(const fs::path& dir) {
    // Makes dir and its parents as well; the stream below cannot create a missing folder.
    fs::create_directories(dir / "Images");
    std::ofstream(dir / "settings.json") << "{}";
  }
};

TEST_F(ResourceDirTest, PicksTheOverrideElseTheInstalledElseTheBuildFolder) {
  struct Case {
    const char* name;
    std::vector<std::string> folders;  // made under root
    const char* program;               // relative to root
    const char* override;              // relative to root; nullptr: unset
    std::string expected;              // relative to root; empty: an error
    std::string message;               // part of the error
  };
  const Case cases[] = {
      {"override wins", {"mine", "usr/share/vornix"}, "usr/bin/vornix", "mine", "mine", ""},
      {"empty override is unset", {"usr/share/vornix"}, "usr/bin/vornix", "", "usr/share/vornix", ""},
      {"installed tree", {"usr/share/vornix"}, "usr/bin/vornix", nullptr, "usr/share/vornix", ""},
      {"installed as a Debian game",
       {"usr/share/vornix"},
       "usr/games/vornix",
       nullptr,
       "usr/share/vornix",
       ""},
      {"build tree", {"build/resources"}, "build/app/vornix", nullptr, "build/resources", ""},
      {"missing override, no fallback",
       {"usr/share/vornix"},
       "usr/bin/vornix",
       "gone",
       "",
       "named by VORNIX_RESOURCES cannot be used: it does not exist"},
      {"nothing beside the program",
       {"elsewhere/resources"},
       "usr/bin/vornix",
       nullptr,
       "",
       "found no game resources beside the program"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the last case would still have usr/share/vornix from an earlier one and find
    // resources where it expects none.
    fs::remove_all(root);
    for (const auto& folder : c.folders) MakeResources(root / folder);
    std::string override = c.override && *c.override ? (root / c.override).string() : "";
    std::string error;
    // A null pointer stands for an unset variable, "" for one set to nothing; both must lead to
    // the search beside the program. The program file itself is not created, so the search has to
    // work from its path alone.
    auto dir = vornix::FindResourceDir(c.override ? override.c_str() : nullptr, root / c.program, error);
    if (c.expected.empty()) {
      EXPECT_FALSE(dir);
      EXPECT_NE(error.find(c.message), std::string::npos) << error;
    } else {
      // Ends the test on failure, because the next line dereferences dir.
      ASSERT_TRUE(dir) << error;
      // Paths compare element by element, so root/usr/bin/../share/vornix would not pass for
      // root/usr/share/vornix.
      EXPECT_EQ(*dir, root / c.expected);
    }
  }
}

TEST_F(ResourceDirTest, AFolderWithoutTheBuiltResourcesIsRefusedWithItsReason) {
  struct Case {
    const char* name;
    void (*make)(const fs::path& dir);
    std::string reason;
  };
  const Case cases[] = {
      {"a file", [](const fs::path& dir) { std::ofstream(dir) << "x"; }, "it is not a folder"},
      {"no pictures",
       [](const fs::path& dir) {
         fs::create_directories(dir);
         std::ofstream(dir / "settings.json") << "{}";
       },
       "it has no Images folder"},
      {"no settings", [](const fs::path& dir) { fs::create_directories(dir / "Images"); },
       "its settings.json is missing or cannot be read"},
      {"settings is a folder",
       [](const fs::path& dir) {
         fs::create_directories(dir / "Images");
         // The name exists but is not a file, so a check for existence alone would accept it.
         fs::create_directories(dir / "settings.json");
       },
       "its settings.json is missing or cannot be read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(root);
    // The "a file" case writes root/res directly and needs the parent folder to be there.
    fs::create_directories(root);
    c.make(root / "res");
    std::string error;
    EXPECT_FALSE(vornix::FindResourceDir((root / "res").c_str(), root / "bin" / "vornix", error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    // The message must name the refused folder as well as the reason.
    EXPECT_NE(error.find((root / "res").string()), std::string::npos) << error;
  }
}

}  // namespace
