/*
 * Checks Base64 encoding and strict decoding: the RFC 4648 vectors in both directions, a round
 * trip over the 256 byte values, and texts the decoder must refuse with std::nullopt rather than
 * repair.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/crypto/Base64.h"

namespace vornix {
namespace {

struct Base64Case {
  const char* data;
  const char* text;
};

void PrintTo(const Base64Case& c, std::ostream* os) {
  *os << '"' << c.text << '"';
}

class Base64Vectors : public testing::TestWithParam<Base64Case> {};

TEST_P(Base64Vectors, MatchesRfc4648BothWays) {
  const std::string data = GetParam().data;
  EXPECT_EQ(Base64Encode(AsBytes(data)), GetParam().text);
  const auto decoded = Base64Decode(GetParam().text);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(std::string(decoded->begin(), decoded->end()), data);
}

// RFC 4648, section 10.
INSTANTIATE_TEST_SUITE_P(Rfc4648, Base64Vectors,
                         testing::Values(Base64Case{"", ""}, Base64Case{"f", "Zg=="},
                                         Base64Case{"fo", "Zm8="}, Base64Case{"foo", "Zm9v"},
                                         Base64Case{"foob", "Zm9vYg=="}, Base64Case{"fooba", "Zm9vYmE="},
                                         Base64Case{"foobar", "Zm9vYmFy"}));

TEST(Base64, EveryByteValueRoundTrips) {
  Bytes all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<std::uint8_t>(i));
  // 256 bytes are 85 groups of three and one byte over, so the text also ends in padding: the
  // final 0xFF becomes "/w==".
  const std::string text = Base64Encode(all);
  EXPECT_NE(text.find('+'), std::string::npos);
  EXPECT_NE(text.find('/'), std::string::npos);
  EXPECT_EQ(Base64Decode(text), all);
}

TEST(Base64, MalformedTextIsRefused) {
  // Wrong padding, padding before the end, white space, the URL-safe signs - and _, and bytes
  // outside ASCII.
  for (const char* text : {"Zg", "Zg=", "Zg===", "Z===", "====", "=Zg=", "Zm9v=Zg=", "Zm8=Zm8=", "Zm9v YmFy",
                           "Zm9vYmFy\n", " Zm9v", "Zm-_", "Zm\xc3\xa9"}) {
    EXPECT_EQ(Base64Decode(text), std::nullopt) << '"' << text << '"';
  }
  // The explicit length keeps the NUL inside the text; a plain char pointer would end at "Zm" and
  // test a length error instead.
  EXPECT_EQ(Base64Decode(std::string_view("Zm\0v", 4)), std::nullopt);
}

}  // namespace
}  // namespace vornix
