#pragma once
// --replay FILE: reads an input recording (input_recorder.h) and feeds its events back into the
// engine in the frames they were recorded in, through the input queue the window and the scripts
// use, so the game sees the same input at the same moments and a headless replay repeats the run.
//
//   auto parsed = LoadInputRecording("run.jsonl");
//   if (!parsed.recording) { fputs(parsed.error.c_str(), stderr); ... }   // "run.jsonl:7: reason"
//   engine.AddSystem(std::make_unique<InputReplay>(std::move(*parsed.recording)));
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/input/pointer.h"

namespace engine {

struct RecordedInput {
  enum class Kind { Pointer, Key, Focus };
  Kind kind = Kind::Pointer;
  std::int64_t frame = 1;  // the frame whose input phase delivers it (1 is the first frame)
  int line = 0;            // in the file, for messages
  PointerEvent pointer;    // Pointer
  std::string key;         // Key
  bool on = false;         // Key: down; Focus: focused
};

struct InputRecording {
  std::string file;  // as given, for messages
  int version = 0;
  std::uint32_t seed = 0;
  nlohmann::json options = nlohmann::json::object();  // the recorded run's options, by name
  glm::ivec2 screen{720, 1280};                       // pixels
  float dpi = 160.f;
  std::vector<RecordedInput> events;        // in recorded order, frames never going back
  std::vector<std::int64_t> clockReadings;  // the wall clock as the run read it, UTC ticks, in order
  std::optional<std::int64_t> endFrame;     // frames the recorded run ran; absent when it was cut short
};

struct InputRecordingParse {
  std::optional<InputRecording> recording;
  std::string error;  // "FILE:LINE: reason" when the file is damaged or of another version
};

InputRecordingParse ParseInputRecording(std::string_view text, const std::string& file);
InputRecordingParse LoadInputRecording(const std::string& path);

// Plays a recording in the input phase (an engine system, as the window is). It also sets the
// recorded screen size and DPI, which UI hit tests depend on, and gives the wall clock's recorded
// readings back in order (the system clock once they run out) until it goes away.
class InputReplay : public EngineSystem {
 public:
  explicit InputReplay(InputRecording recording);
  ~InputReplay() override;
  InputReplay(const InputReplay&) = delete;
  InputReplay& operator=(const InputReplay&) = delete;
  void PollInput() override;
  // Every event has been delivered.
  bool Done() const { return next_ >= recording_.events.size(); }
  const InputRecording& Recording() const { return recording_; }

 private:
  InputRecording recording_;
  std::size_t next_ = 0;
};

}  // namespace engine
