/*
 * Compares Md5Hex with the RFC 1321 test suite, one parameterized test per message. The digests
 * are 32 lowercase hex digits and are compared as text, so letter case matters.
 */
#include <gtest/gtest.h>

#include "platform/crypto/Md5.h"

namespace vornix {
namespace {

struct Md5Case {
  const char* message;
  const char* digest;
};

void PrintTo(const Md5Case& c, std::ostream* os) {
  *os << c.digest;
}

class Md5Vectors : public testing::TestWithParam<Md5Case> {};

// MD5 works in 64-byte blocks and appends at least 9 bytes. The 62-byte message therefore needs a
// second block for the padding alone, while the 80-byte one runs into it by itself.
TEST_P(Md5Vectors, MatchesRfc1321TestSuite) {
  EXPECT_EQ(Md5Hex(AsBytes(GetParam().message)), GetParam().digest);
}

// RFC 1321, appendix A.5.
INSTANTIATE_TEST_SUITE_P(
    Rfc1321, Md5Vectors,
    testing::Values(Md5Case{"", "d41d8cd98f00b204e9800998ecf8427e"},
                    Md5Case{"a", "0cc175b9c0f1b6a831c399e269772661"},
                    Md5Case{"abc", "900150983cd24fb0d6963f7d28e17f72"},
                    Md5Case{"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
                    Md5Case{"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
                    Md5Case{"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
                            "d174ab98d277d9f5a5611c2c9f419d9f"},
                    Md5Case{
                        "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
                        "57edf4a22be3c955ac49da2e2107b67a"}));

}  // namespace
}  // namespace vornix
