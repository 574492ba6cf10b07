#pragma once
// The run's trace: one JSON object per line with the frame, the game time and a kind, for every
// log line, scene change and whatever else a subsystem records. Off unless --trace is given.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class Trace {
 public:
  // "-" is standard output. Returns false (with an error line) when the file cannot be opened.
  static bool Open(const std::string& path);
  static void Close();
  static bool Enabled();
  // Adds "frame", "time" and "kind" to `fields` and writes the line.
  static void Write(std::string_view kind, nlohmann::json fields = nlohmann::json::object());
};

}  // namespace engine
