#pragma once
// The run's trace: one JSON object per line with the frame, the game time and a kind, for every
// log line, scene change and whatever else a subsystem records. Off unless --trace is given.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class Trace {
 public:
  // "-" is standard output. Returns false when the file cannot be opened: with an error line, or
  // with the reason in `error` when one is given. A write that fails later (a full disk) is said
  // once, in an error line; the trace goes on trying.
  static bool Open(const std::string& path, std::string* error = nullptr);
  static void Close();
  static bool Enabled();
  // Adds "frame", "time" and "kind" to `fields` and writes the line.
  static void Write(std::string_view kind, nlohmann::json fields = nlohmann::json::object());
};

}  // namespace engine
