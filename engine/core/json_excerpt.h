#pragma once
// A short, safe text of a JSON value for an error line: containers nested deeper than `maxDepth`
// are written as [...] or {...}, and the text stops at about `maxChars` characters with "...".
// dump() would write the whole value, recursively: a 100,000-deep array overflows the stack, and a
// 100 MB value makes a 100 MB error line. This walks at most `maxDepth` levels and stops writing
// once the text is long enough, so its cost does not grow with the value.
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

std::string JsonExcerpt(const nlohmann::json& value, std::size_t maxChars = 200, int maxDepth = 6);

// The first `maxChars` characters of a stored or read text, with "... (N bytes)" when it is longer,
// and control bytes written as \xNN.
std::string TextExcerpt(std::string_view text, std::size_t maxChars = 200);

}  // namespace engine
