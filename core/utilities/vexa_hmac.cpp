/*
 * Computes a keyed SHA-256 digest through the engine and spells it as hexadecimal text.
 */
#include "core/utilities/vexa_hmac.h"

#include <cstdint>
#include <span>

#include "engine/platform/application/hmac.h"

namespace VX {

std::string VexaHmac::Hash(std::string_view key, std::string_view data) {
  const auto bytes = [](std::string_view text) {
    return std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  };
  const engine::Sha256Digest digest = engine::HmacSha256(bytes(key), bytes(data));
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex(digest.size() * 2, '0');
  for (std::size_t i = 0; i < digest.size(); ++i) {
    // The high four bits come first and leading zeros stay, so byte 0x0A becomes "0a" and the
    // length is fixed.
    hex[2 * i] = kDigits[digest[i] >> 4];
    hex[2 * i + 1] = kDigits[digest[i] & 0x0F];
  }
  return hex;
}

}  // namespace VX
