#pragma once
// --record FILE: every input event the engine receives, with the frame it reached the game in, as
// JSON lines, so a run can be played again exactly (--replay FILE, see input_replay.h).
//
//   {"format":"vorrin-dash-input","version":1,"seed":1,"options":{...},"screen":[720,1280],"dpi":160.0}
//   {"frame":12,"pointer":"pressed","id":0,"x":360.0,"y":660.0,"time":0.2}
//   {"frame":14,"key":"escape","down":true}
//   {"frame":90,"focus":false}
//   {"frame":1467,"end":true}
//
// Pointer and key events are written as the input phase delivers them (script and window alike);
// focus changes as the window reports them. Each line is flushed as it is written, so a run that is
// killed or crashes leaves every event up to that moment; only a run that ends normally writes "end"
// (the number of frames it ran). docs/reliability.md describes the format.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/input/pointer.h"

namespace engine {

class InputRecorder {
 public:
  static constexpr const char* kFormat = "vorrin-dash-input";
  static constexpr int kVersion = 1;

  // Starts recording into `file` (replaced if present). `header` gets "format" and "version" and
  // becomes the first line; the caller puts the seed, the options and the screen in it. False, with
  // `error` set, when the file cannot be written.
  static bool Start(const std::filesystem::path& file, nlohmann::json header, std::string* error);
  // Writes the "end" line (frames run) and closes the file. Nothing when not recording.
  static void Stop(std::int64_t framesRun);
  static bool Active();

  // Called by the input phase and the window host; each does nothing when not recording.
  static void Pointer(const PointerEvent& event);
  static void Key(std::string_view key, bool down);
  static void Focus(bool focused);

  // The JSON names of the pointer phases, shared with the reader.
  static const char* PhaseName(PointerPhase phase);
};

}  // namespace engine
