/*
 * Checks PBKDF2 with HMAC-SHA1 against RFC 6070 and checks that outputs of different lengths
 * agree. The expected hex decides how many bytes are asked for, so a case needs no length of its
 * own.
 */
#include <gtest/gtest.h>

#include <string>

#include "HexBytes.h"
#include "platform/crypto/Pbkdf2.h"

namespace vornix {
namespace {

using test::HexBytes;

struct Pbkdf2Case {
  // std::string rather than a char pointer, since one case has NUL bytes inside password and salt,
  // which must be hashed too.
  std::string password;
  std::string salt;
  unsigned int iterations;
  const char* derived;
};

void PrintTo(const Pbkdf2Case& c, std::ostream* os) {
  *os << c.iterations << " rounds " << c.derived;
}

class Pbkdf2Vectors : public testing::TestWithParam<Pbkdf2Case> {};

TEST_P(Pbkdf2Vectors, MatchesRfc6070) {
  const Pbkdf2Case& c = GetParam();
  const Bytes expected = HexBytes(c.derived);
  // SHA-1 gives 20 bytes per block: the 25-byte case needs a second block, cut to 5 bytes, and the
  // 16-byte case cuts the first.
  EXPECT_EQ(Pbkdf2HmacSha1(AsBytes(c.password), AsBytes(c.salt), c.iterations, expected.size()), expected);
}

// RFC 6070 section 2, without the 16777216-round case (minutes under the sanitizers).
INSTANTIATE_TEST_SUITE_P(
    Rfc6070, Pbkdf2Vectors,
    testing::Values(Pbkdf2Case{"password", "salt", 1, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
                    Pbkdf2Case{"password", "salt", 2, "ea600e44311f192490414fa62d3027f05da0c066"},
                    Pbkdf2Case{"password", "salt", 4096, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
                    Pbkdf2Case{"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096,
                               "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
                    Pbkdf2Case{std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096,
                               "56fa6aa75548099dcc37d7f03425e0c3"}));

// A longer output continues the same stream: its first bytes are the shorter output.
TEST(Pbkdf2, LongerOutputExtendsShorterOne) {
  const Bytes short20 = Pbkdf2HmacSha1(AsBytes("password"), AsBytes("salt"), 2, 20);
  // 48 bytes take three blocks: 20 + 20 + 8.
  const Bytes long48 = Pbkdf2HmacSha1(AsBytes("password"), AsBytes("salt"), 2, 48);
  ASSERT_EQ(long48.size(), 48u);
  EXPECT_EQ(Bytes(long48.begin(), long48.begin() + 20), short20);
}

}  // namespace
}  // namespace vornix
