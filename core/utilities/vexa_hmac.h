#pragma once
// Signs a text with a key text: HMAC-SHA256 of their UTF-8 bytes, as lower-case hexadecimal.
#include <string>
#include <string_view>

namespace VX {

class VexaHmac {
 public:
  VexaHmac() = delete;

  // 64 characters, 0-9 and a-f. Empty key and data are valid. Any thread.
  static std::string Hash(std::string_view key, std::string_view data);
};

}  // namespace VX
