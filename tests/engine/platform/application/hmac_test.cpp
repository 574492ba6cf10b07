/*
 * Checks the HMAC-SHA256 function against published answers and against an empty key with an empty
 * message. Small helpers build the byte inputs and turn each digest into lowercase hex, so that a
 * mismatch shows up as two readable strings.
 */
#include "engine/platform/application/hmac.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

std::vector<std::uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}
std::vector<std::uint8_t> Repeat(std::uint8_t byte, std::size_t count) {
  return std::vector<std::uint8_t>(count, byte);
}

std::string Hex(const Sha256Digest& digest) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (std::uint8_t b : digest) {
    // The high four bits come first, then the low four: 0xb0 becomes "b0", and 0x0b keeps its
    // leading zero as "0b".
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

// The HMAC-SHA256 test cases of RFC 4231 (case 5, a truncated output, is left out).
TEST(HmacSha256, MatchesThePublishedVectors) {
  struct Case {
    std::vector<std::uint8_t> key;
    std::vector<std::uint8_t> data;
    const char* mac;
  };
  const std::vector<std::uint8_t> key2 = Bytes("Jefe");
  std::vector<std::uint8_t> key4;
  for (std::uint8_t b = 1; b <= 25; ++b) key4.push_back(b);
  // Both 131-byte keys exceed SHA-256's 64-byte block, so HMAC hashes them first; the shorter keys
  // are filled up with zeros instead.
  const Case cases[] = {
      {Repeat(0x0b, 20), Bytes("Hi There"),
       "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {key2, Bytes("what do ya want for nothing?"),
       "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      {Repeat(0xaa, 20), Repeat(0xdd, 50),
       "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
      {key4, Repeat(0xcd, 50), "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
      {Repeat(0xaa, 131), Bytes("Test Using Larger Than Block-Size Key - Hash Key First"),
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
      {Repeat(0xaa, 131),
       Bytes("This is a test using a larger than block-size key and a larger than block-size data. The key "
             "needs "
             "to be hashed before being used by the HMAC algorithm."),
       "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
  };
  // Hex returns a std::string, so this compares the text and not the pointer in mac.
  for (const Case& c : cases) EXPECT_EQ(Hex(HmacSha256(c.key, c.data)), c.mac);
}

// An empty key is padded to a whole block of zeros, like other short keys.
TEST(HmacSha256, EmptyKeyAndMessageAreValid) {
  // HMAC-SHA256 with an empty key of an empty message.
  EXPECT_EQ(Hex(HmacSha256({}, {})), "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad");
}

}  // namespace
}  // namespace engine
