#include <fstream>
#include <vector>

#include "tests/engine/EngineFixture.h"
#include "tests/support/TempFolder.h"

namespace vornix::test {
namespace {

// The first bytes of a WebP file: the RIFF header and the start of its first chunk.
std::vector<unsigned char> WebpHead(const char* chunk, std::vector<unsigned char> body) {
  std::vector<unsigned char> head = {'R', 'I', 'F', 'F', 0x40, 0, 0, 0, 'W', 'E', 'B', 'P'};
  head.insert(head.end(), chunk, chunk + 4);
  head.insert(head.end(), {0x30, 0, 0, 0});
  head.insert(head.end(), body.begin(), body.end());
  head.resize(40, 0);
  return head;
}

// The browser build's pictures may be WebP: the size comes from the file's first chunk
// in each of its three forms, and a file that is not one is told as such.
TEST(ResourcesTest, WebpPicturesTakeTheirPixelSizeFromTheirFirstChunk) {
  struct Case {
    const char* name;
    std::vector<unsigned char> bytes;
    int width, height;  // 0: not a readable picture
  };
  const std::vector<Case> cases = {
      // Extended: flags, three reserved bytes, then width - 1 and height - 1 in 24 bits each.
      {"extended", WebpHead("VP8X", {0x10, 0, 0, 0, 0xaf, 0x04, 0, 0x1d, 0, 0}), 1200, 30},
      // Lossless: the signature byte, then 14 bits each of width - 1 and height - 1.
      {"lossless", WebpHead("VP8L", {0x2f, 0x02, 0xc0, 0xff, 0x0f}), 3, 16384},
      // Lossy: a frame tag, the start code, then 14-bit width and height.
      {"lossy", WebpHead("VP8 ", {0x10, 0x02, 0x00, 0x9d, 0x01, 0x2a, 0x80, 0x02, 0x70, 0x04}), 640, 1136},
      {"lossy without its start code", WebpHead("VP8 ", {0x10, 0x02, 0x00, 0x9d, 0x01, 0x2b, 0x80, 0x02}), 0,
       0},
      {"an unknown chunk", WebpHead("ANIM", {}), 0, 0},
      {"too short", {'R', 'I', 'F', 'F', 0x40, 0, 0, 0, 'W', 'E', 'B', 'P'}, 0, 0},
  };
  const auto folder = MakeTempFolder("vornix-webp");
  std::filesystem::create_directories(folder / "Images");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(folder / "Images" / "p.webp", std::ios::binary)
        .write(reinterpret_cast<const char*>(c.bytes.data()), std::streamsize(c.bytes.size()));
    std::ofstream(folder / "Images" / "p.meta.json") << R"({"width": 100, "height": 50})";
    std::vector<std::string> lines;
    Resources resources(folder, [&lines](const std::string& line) { lines.push_back(line); });
    auto picture = resources.LoadPicture("Images/p");
    if (c.width == 0) {
      EXPECT_EQ(picture, nullptr);
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_NE(lines[0].find("Images/p.webp"), std::string::npos) << lines[0];
      EXPECT_NE(lines[0].find("is not a WebP file"), std::string::npos) << lines[0];
      continue;
    }
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->pixelWidth, c.width);
    EXPECT_EQ(picture->pixelHeight, c.height);
    EXPECT_EQ(picture->file, folder / "Images" / "p.webp");
    // The native size is the written one, whatever scale the pixels were made at.
    EXPECT_FLOAT_EQ(picture->nativeSize.x, 100.f);
    EXPECT_FLOAT_EQ(picture->nativeSize.y, 50.f);
    EXPECT_TRUE(lines.empty());
  }
  std::filesystem::remove_all(folder);
}

// The browser's later files (listed in later.json) resolve before they are there, with
// the size and length the list gives; once there a file speaks for itself. What the
// list does not name is missing as ever, and a damaged list is reported.
TEST(ResourcesTest, FilesListedAsComingLaterResolveBeforeTheyAreThere) {
  const auto folder = MakeTempFolder("vornix-later");
  std::filesystem::create_directories(folder / "Images");
  std::ofstream(folder / "later.json") << R"({"package": "later.data", "files": [
      {"name": "Images/wide.webp", "start": 0, "size": 40, "width": 1200, "height": 30},
      {"name": "Sounds/chime.ogg", "start": 40, "size": 10, "seconds": 1.5},
      {"name": "Sounds/chime.2.ogg", "start": 50, "size": 10, "seconds": 1.25}]})";
  std::ofstream(folder / "Images" / "wide.meta.json") << R"({"width": 400, "height": 10})";
  std::vector<std::string> lines;
  auto report = [&lines](const std::string& line) { lines.push_back(line); };
  {
    Resources resources(folder, report);
    auto picture = resources.LoadPicture("Images/wide");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->file, folder / "Images" / "wide.webp");
    EXPECT_EQ(picture->pixelWidth, 1200);
    EXPECT_EQ(picture->pixelHeight, 30);
    EXPECT_FLOAT_EQ(picture->nativeSize.x, 400.f);
    auto clip = resources.LoadClip("Sounds/chime");
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->length, 1.5f);
    EXPECT_EQ(clip->takes, (std::vector<std::filesystem::path>{folder / "Sounds" / "chime.ogg",
                                                               folder / "Sounds" / "chime.2.ogg"}));
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(resources.LoadPicture("Images/unlisted"), nullptr);
    EXPECT_EQ(lines.size(), 1u);
  }
  // Arrived: the file's own header holds, whatever the list says.
  const auto head = WebpHead("VP8X", {0x10, 0, 0, 0, 0x3f, 0, 0, 0x1f, 0, 0});
  std::ofstream(folder / "Images" / "wide.webp", std::ios::binary)
      .write(reinterpret_cast<const char*>(head.data()), std::streamsize(head.size()));
  Resources resources(folder, report);
  auto picture = resources.LoadPicture("Images/wide");
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->pixelWidth, 64);
  EXPECT_EQ(picture->pixelHeight, 32);

  lines.clear();
  std::ofstream(folder / "later.json") << "{\"files\": ";
  Resources damaged(folder, report);
  EXPECT_EQ(damaged.LoadClip("Sounds/chime"), nullptr);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("list of later files"), std::string::npos) << lines[0];
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace vornix::test
