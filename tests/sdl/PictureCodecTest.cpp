/*
 * Checks that pictures survive encoding and decoding, and that bad input is refused. Generated
 * gradients are encoded as PNG or JPEG, their headers are sniffed for format and size, and the
 * decoded pixels are compared with the originals: exactly for PNG, loosely for JPEG. The refusal
 * tests feed in cut, foreign, oversized or ill-sized data and expect an empty result. The fixture
 * holds one codec and one error string, which the calls in a test share.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/sdl/PngEncoder.h"
#include "platform/sdl/SdlPictureCodec.h"
#include "tests/support/https/HttpsTestServer.h"

namespace vornix {
namespace {

// The limit is on width times height, here 16,777,216 pixels, not on either side alone.
constexpr std::int64_t kMaxPixels = 4096 * 4096;

// Red grows with x and green with y, so swapped axes or channels change the pixels. In a picture
// 64 wide, x = 32 gives 32 * 255 / 64 = 127.
DecodedPicture Gradient(int w, int h) {
  DecodedPicture p{w, h, std::vector<std::uint8_t>(std::size_t(w) * std::size_t(h) * 4)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* px = &p.rgba[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4];
      px[0] = std::uint8_t(x * 255 / w);
      px[1] = std::uint8_t(y * 255 / h);
      px[2] = 128;
      px[3] = 255;
    }
  return p;
}

std::vector<std::uint8_t> Bytes(const std::string& s) {
  return {s.begin(), s.end()};
}

class PictureCodecTest : public ::testing::Test {
 protected:
  // Encoded bytes whose header tells their format and size, decoded again.
  std::optional<DecodedPicture> ReadBack(const std::vector<std::uint8_t>& bytes, PictureFormat format,
                                         int width, int height) {
    // These checks do not stop the test, and a failed decode comes back as an empty optional, so
    // callers assert the result before they use it.
    PictureHeader header{};
    EXPECT_EQ(SniffPicture(bytes, header), SniffResult::Found);
    EXPECT_EQ(header.format, format);
    EXPECT_EQ(header.width, width);
    EXPECT_EQ(header.height, height);
    auto decoded = codec.Decode(bytes, kMaxPixels, error);
    EXPECT_TRUE(decoded) << error;
    return decoded;
  }

  SdlPictureCodec codec;
  std::string error;
};

TEST_F(PictureCodecTest, PngRoundTripKeepsEveryPixel) {
  const DecodedPicture original = Gradient(30, 20);
  const auto decoded = ReadBack(codec.EncodePng(original), PictureFormat::Png, 30, 20);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->rgba, original.rgba);
}

TEST_F(PictureCodecTest, PngAtEveryLevelAndFilterKeepsEveryPixelAndAlpha) {
  DecodedPicture original = Gradient(37, 5);  // odd width: rows are not a multiple of 8 bytes
  // Alpha bytes sit at 3, 7, 11 and so on, and their values wrap at 256: i = 39 gives 273, stored
  // as 17. An odd index times 7 is odd, so no pixel is fully transparent.
  for (std::size_t i = 3; i < original.rgba.size(); i += 4) original.rgba[i] = std::uint8_t(i * 7);
  // Level 0 stores the data uncompressed and 9 compresses hardest; neither may change a pixel.
  for (const PngSettings settings : {kFastPng, PngSettings{}, PngSettings{0, false}, PngSettings{9, true}}) {
    const auto png = EncodePng({original.width, original.height, original.rgba}, settings, error);
    ASSERT_FALSE(png.empty()) << error;
    const auto decoded = codec.Decode(png, kMaxPixels, error);
    ASSERT_TRUE(decoded) << "level " << settings.zlibLevel << ": " << error;
    EXPECT_EQ(decoded->rgba, original.rgba) << "level " << settings.zlibLevel;
  }
  // The same pixels as blue, green, red, alpha in rows padded to 160 bytes.
  std::vector<std::uint8_t> bgra(160 * 5);
  // A row has 37 * 4 = 148 bytes of pixels, and the 12 after them stay zero. An encoder that
  // ignored the row length would read them as pixels.
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 37; ++x) {
      const std::uint8_t* from = &original.rgba[(std::size_t(y) * 37 + std::size_t(x)) * 4];
      std::uint8_t* to = &bgra[std::size_t(y) * 160 + std::size_t(x) * 4];
      to[0] = from[2], to[1] = from[1], to[2] = from[0], to[3] = from[3];
    }
  const auto png = EncodePng({37, 5, bgra, 160, true}, kFastPng, error);
  const auto decoded = codec.Decode(png, kMaxPixels, error);
  ASSERT_TRUE(decoded) << error;
  EXPECT_EQ(decoded->rgba, original.rgba);
}

TEST_F(PictureCodecTest, PngOfNoPixelsOrTooFewIsRefusedWithAReason) {
  const DecodedPicture p = Gradient(4, 4);
  // The picture has 64 bytes. Four by five would need 80, a width of 131072 would need 524288, and
  // the last case is one byte short of its 64.
  const struct {
    int width, height;
    std::size_t bytes;
  } cases[] = {{0, 4, 64}, {4, -1, 64}, {4, 5, 64}, {1 << 17, 1, 64}, {4, 4, 63}};
  for (const auto& c : cases) {
    // Cleared each time, so that the reason found below comes from this call and not from the case
    // before.
    error.clear();
    EXPECT_TRUE(EncodePng({c.width, c.height, std::span(p.rgba).first(c.bytes)}, kFastPng, error).empty())
        << c.width << "x" << c.height;
    EXPECT_FALSE(error.empty());
  }
}

TEST_F(PictureCodecTest, JpegRoundTripKeepsTheSizeAndRoughlyTheColours) {
  const DecodedPicture original = Gradient(64, 32);
  const auto decoded = ReadBack(codec.EncodeJpeg(original), PictureFormat::Jpeg, 64, 32);
  ASSERT_TRUE(decoded);
  ASSERT_EQ(decoded->rgba.size(), original.rgba.size());
  // The pixel at x = 32, y = 16, where red and green are both 127. JPEG is lossy, hence the
  // tolerance of 12.
  const std::size_t middle = (16 * 64 + 32) * 4;
  EXPECT_NEAR(decoded->rgba[middle], original.rgba[middle], 12);
  EXPECT_NEAR(decoded->rgba[middle + 1], original.rgba[middle + 1], 12);
}

TEST_F(PictureCodecTest, SniffingWaitsForTheWholeHeader) {
  const auto png = codec.EncodePng(Gradient(4, 4));
  const auto jpeg = codec.EncodeJpeg(Gradient(4, 4));
  PictureHeader header{};
  // A PNG's height ends at byte 24: 8 of signature, 4 of length, 4 of chunk type, then 4 each for
  // width and height. Any shorter prefix must ask for more instead of being refused.
  for (std::size_t n = 0; n < 24; ++n)
    EXPECT_EQ(SniffPicture(std::span(png).first(n), header), SniffResult::NeedMore) << "png bytes " << n;
  EXPECT_EQ(SniffPicture(std::span(jpeg).first(2), header), SniffResult::NeedMore);
  EXPECT_EQ(SniffPicture(std::span(jpeg).first(jpeg.size() / 8), header), SniffResult::NeedMore);
}

TEST_F(PictureCodecTest, NeitherPngNorJpegIsRefused) {
  // Strings with zero bytes are given their length, as a bare literal would end at the first zero.
  // The fourth is a JPEG start marker followed at once by the end marker. The last has a PNG
  // signature but the wrong first chunk, and is filled up to 24 bytes so that it is not merely too
  // short.
  for (const std::string& bytes :
       {std::string("GIF89a\x01\x00\x01\x00", 10), std::string("<html>hello</html>"),
        std::string("BM\x36\x00\x00\x00", 6), std::string("\xff\xd8\xff\xd9", 4),
        std::string("\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIDAT", 16) + std::string(8, '\1')}) {
    PictureHeader header{};
    EXPECT_EQ(SniffPicture(Bytes(bytes), header), SniffResult::NotAPicture) << bytes;
    EXPECT_FALSE(codec.Decode(Bytes(bytes), kMaxPixels, error)) << bytes;
  }
}

TEST_F(PictureCodecTest, AHugePictureIsRefusedFromItsHeader) {
  // 400,000,000 pixels, far over the limit, would take 1.6 GB once decoded.
  const auto png = Bytes(test::BlackPng(20000, 20000));
  PictureHeader header{};
  ASSERT_EQ(SniffPicture(png, header), SniffResult::Found);
  EXPECT_EQ(header.width, 20000);
  EXPECT_FALSE(codec.Decode(png, kMaxPixels, error));
  EXPECT_NE(error.find("pixels"), std::string::npos) << error;
  // The same kind of file within the limit decodes.
  EXPECT_TRUE(codec.Decode(Bytes(test::BlackPng(100, 50)), kMaxPixels, error)) << error;
}

TEST_F(PictureCodecTest, APngCutShortIsRefused) {
  auto png = codec.EncodePng(Gradient(40, 40));
  // The first half still holds the whole header, and 1600 pixels are within the limit, so the
  // refusal has to come from the missing image data.
  png.resize(png.size() / 2);
  EXPECT_FALSE(codec.Decode(png, kMaxPixels, error));
}

}  // namespace
}  // namespace vornix
