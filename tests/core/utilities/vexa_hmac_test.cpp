#include "core/utilities/vexa_hmac.h"

#include <gtest/gtest.h>

#include <string>

namespace VX {
namespace {

TEST(VexaHmac, LowerCaseHexOfTheUtf8Bytes) {
  EXPECT_EQ(VexaHmac::Hash("Jefe", "what do ya want for nothing?"),
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
  const std::string signature = VexaHmac::Hash("", "");
  EXPECT_EQ(signature.size(), 64u);
  EXPECT_EQ(signature.find_first_not_of("0123456789abcdef"), std::string::npos);
  // Non-ASCII text enters as its UTF-8 bytes: "ключ" / "данные ✓" here equal the spelled-out bytes.
  EXPECT_EQ(VexaHmac::Hash("ключ", "данные ✓"),
            VexaHmac::Hash("\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87",
                           "\xD0\xB4\xD0\xB0\xD0\xBD\xD0\xBD\xD1\x8B\xD0\xB5 \xE2\x9C\x93"));
  // Reference value from the openssl command-line tool.
  EXPECT_EQ(VexaHmac::Hash("ключ", "данные ✓"), "165658549bb1bab41c4f5f738f6b9ec09c315deebbfb5e48c6af82e6dd2ef824");
  // A key past the 64-byte block is hashed first (RFC 4231 case 6).
  EXPECT_EQ(VexaHmac::Hash(std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First"),
            "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54");
}

}  // namespace
}  // namespace VX
