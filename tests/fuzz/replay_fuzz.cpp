// The input recording reader (--replay): any text either reads as a recording or gives one
// "FILE:LINE: reason" error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/input/input_replay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::InputRecordingParse parsed = engine::ParseInputRecording(text, "fuzz.jsonl");
  if (parsed.recording.has_value() == !parsed.error.empty()) std::abort();
  if (!parsed.recording) {
    if (parsed.error.rfind("fuzz.jsonl:", 0) != 0 || parsed.error.find('\n') != std::string::npos)
      std::abort();
    return 0;
  }
  // What the replay relies on: frames that never go back, and an end not before the last event.
  std::int64_t last = 1;
  for (const auto& e : parsed.recording->events) {
    if (e.frame < last) std::abort();
    last = e.frame;
  }
  if (parsed.recording->endFrame && !parsed.recording->events.empty() && *parsed.recording->endFrame < last)
    std::abort();
  return 0;
}
