#pragma once
// UTF-8 to code points. Broken sequences become U+FFFD, one per bad byte, so a bad string still
// shows where it is broken instead of vanishing.
#include <string>
#include <string_view>

namespace engine {

std::u32string DecodeUtf8(std::string_view text);
void AppendUtf8(std::string& out, char32_t codepoint);

}  // namespace engine
