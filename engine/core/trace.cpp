#include "engine/core/trace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/engine.h"

namespace engine {

namespace {
// Log lines reach the trace through this sink while it is open.
class TraceLogSink : public LogSink {
 public:
  void Write(LogChannel channel, std::string_view text) override {
    Trace::Write("log", {{"channel", ToString(channel)}, {"text", text}});
  }
};

struct TraceState {
  std::FILE* file = nullptr;
  bool ownsFile = false;
  TraceLogSink sink;
  bool writing = false;  // a failing write logs an error, which must not come back here
  bool failed = false;   // a write failed and was reported
};
TraceState& State() {
  static TraceState state;
  return state;
}
}  // namespace

bool Trace::Open(const std::string& path, std::string* error) {
  Close();
  TraceState& s = State();
  if (path == "-") {
    s.file = stdout;
    s.ownsFile = false;
  } else {
    s.file = std::fopen(path.c_str(), "w");
    if (s.file == nullptr) {
      const std::string reason =
          fmt::format("cannot open trace file '{}' for writing: {}", path, std::strerror(errno));
      if (error != nullptr)
        *error = reason;
      else
        Log::Errorf("{}", reason);
      return false;
    }
    s.ownsFile = true;
  }
  Log::AddSink(&s.sink);
  return true;
}

void Trace::Close() {
  TraceState& s = State();
  if (s.file == nullptr) return;
  Log::RemoveSink(&s.sink);
  std::fflush(s.file);
  if (s.ownsFile) std::fclose(s.file);
  s.file = nullptr;
  s.failed = false;
}

bool Trace::Enabled() {
  return State().file != nullptr;
}

void Trace::Write(std::string_view kind, nlohmann::json fields) {
  TraceState& s = State();
  if (s.file == nullptr || s.writing) return;
  s.writing = true;
  nlohmann::json line = nlohmann::json::object();
  if (Engine::HasCurrent()) {
    line["frame"] = Engine::Current().GetTime().frameCount;
    line["time"] = Engine::Current().GetTime().time;
  } else {
    line["frame"] = 0;
    line["time"] = 0.0;
  }
  line["kind"] = kind;
  for (auto& [key, value] : fields.items()) line[key] = value;
  std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  text += '\n';
  const bool written = std::fwrite(text.data(), 1, text.size(), s.file) == text.size();
  if ((std::fflush(s.file) != 0 || !written) && !s.failed) {
    s.failed = true;  // said once; later lines are still tried
    // Still marked as writing: the error line goes to the other sinks, not back into the trace.
    Log::Errorf("trace: the trace file cannot be written ({}); lines from here on may be missing",
                std::strerror(errno));
  }
  std::clearerr(s.file);
  s.writing = false;
}

}  // namespace engine
