/*
 * Builds bounded text for error lines: one recursive walk over a JSON value that shares a single
 * output string and its limits, and one plain loop over raw text that escapes control bytes.
 */
#include "engine/core/json_excerpt.h"

#include <fmt/format.h>

namespace engine {

namespace {

struct Writer {
  std::string out;
  std::size_t maxChars;
  int maxDepth;
  bool Full() const { return out.size() >= maxChars; }

  void Write(const nlohmann::json& value, int depth) {
    if (Full()) return;
    if (value.is_array() || value.is_object()) {
      const bool array = value.is_array();
      if (value.empty()) {
        out += array ? "[]" : "{}";
        return;
      }
      // Empty containers were handled above, so they keep their exact form even at the limit: with
      // maxDepth 1, [[1],[]] becomes [[...],[]].
      if (depth >= maxDepth) {
        out += array ? "[...]" : "{...}";
        return;
      }
      out += array ? '[' : '{';
      bool first = true;
      for (auto it = value.begin(); it != value.end(); ++it) {
        // Leaves the bracket unclosed; JsonExcerpt marks the cut.
        if (Full()) return;
        if (!first) out += ',';
        first = false;
        if (!array) {
          out += nlohmann::json(it.key()).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
          out += ':';
        }
        Write(*it, depth + 1);
      }
      out += array ? ']' : '}';
      return;
    }
    if (value.is_string()) {
      const std::string& text = value.get_ref<const std::string&>();
      // Cutting before quoting keeps a huge string from being escaped whole. With maxChars 10 and
      // "[" already written, room is 9.
      const std::size_t room = maxChars > out.size() ? maxChars - out.size() : 0;
      const std::string shown = text.size() > room ? text.substr(0, room) : text;
      // Replaces bytes that are not UTF-8 rather than throw; a cut character is replaced too.
      std::string quoted =
          nlohmann::json(shown).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
      // The last character is the closing quote, so the dots land inside the string.
      if (shown.size() < text.size()) quoted.insert(quoted.size() - 1, "...");
      out += quoted;
      return;
    }
    out += value.dump();  // a number, true, false or null: short
  }
};

}  // namespace

std::string JsonExcerpt(const nlohmann::json& value, std::size_t maxChars, int maxDepth) {
  Writer writer{{}, maxChars, maxDepth};
  writer.Write(value, 0);
  if (writer.out.size() > maxChars) writer.out.resize(maxChars);
  // Cut short: the excerpt says so.
  if (writer.Full()) writer.out += "...";
  return writer.out;
}

std::string TextExcerpt(std::string_view text, std::size_t maxChars) {
  std::string out;
  for (const char c : text.substr(0, maxChars)) {
    // Where char is signed, bytes from 0x80 up would be negative and pass the < 0x20 test, so
    // UTF-8 text would come out escaped.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f)
      out += fmt::format("\\x{:02x}", byte);
    else
      out += c;
  }
  if (text.size() > maxChars) out += fmt::format("... ({} bytes)", text.size());
  return out;
}

}  // namespace engine
