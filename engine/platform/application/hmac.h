#pragma once
// HMAC-SHA256 (RFC 2104 over SHA-256) through OpenSSL. Safe to call from any thread.
#include <array>
#include <cstdint>
#include <span>

namespace engine {

using Sha256Digest = std::array<std::uint8_t, 32>;

// Keys longer than SHA-256's 64-byte block are hashed first, as HMAC defines. An empty key or
// message is valid. Throws std::runtime_error with OpenSSL's reason if the library fails.
Sha256Digest HmacSha256(std::span<const std::uint8_t> key, std::span<const std::uint8_t> message);

}  // namespace engine
