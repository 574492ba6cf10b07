/*
 * Turns the JSON lines of an input recording back into input. ParseInputRecording reads the
 * header, then the events, clock readings and end line; its helpers throw Bad at the first wrong
 * value, and the loop turns that into an error with file and line number. InputReplay then applies
 * the recorded screen and DPI and replaces the UTC clock with the recorded readings. Its PollInput
 * feeds in the events as their frames come up, relying on the frame order that the parser has
 * checked.
 */
#include "engine/input/input_replay.h"
#include "engine/core/json_excerpt.h"
#include "engine/platform/application/whole_file.h"

#include <atomic>
#include <cfloat>
#include <climits>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>

#include <fmt/format.h>

#include "engine/input/input.h"
#include "engine/input/input_recorder.h"
#include "engine/platform/application/application.h"
#include "engine/platform/application/date_time.h"

namespace engine {

namespace {

// A reason for the line being read; caught once per line and turned into "FILE:LINE: reason".
struct Bad {
  std::string reason;
};

// The result points into line and lives no longer than it. Null means the field is missing; a
// field holding a JSON null gives a non-null pointer, which the type checks of the callers then
// refuse.
const nlohmann::json* Field(const nlohmann::json& line, const char* name) {
  auto it = line.find(name);
  return it == line.end() ? nullptr : &*it;
}

// Reads a whole number within lo and hi, both included; hi must not be negative, as it is cast to
// unsigned. The parser stores non-negative numbers as unsigned, and these are compared unsigned:
// 18446744073709551615 read as signed would become -1 and could pass a range that allows
// negatives. A number written as 1.0 is a float to the parser and is refused.
std::int64_t Integer(const nlohmann::json& line, const char* name, std::int64_t lo, std::int64_t hi) {
  const nlohmann::json* v = Field(line, name);
  if (v == nullptr) throw Bad{fmt::format("\"{}\" is missing", name)};
  bool fits =
      v->is_number_integer() &&
      (v->is_number_unsigned() ? v->get<std::uint64_t>() <= static_cast<std::uint64_t>(hi) &&
                                     (lo <= 0 || v->get<std::uint64_t>() >= static_cast<std::uint64_t>(lo))
                               : v->get<std::int64_t>() >= lo && v->get<std::int64_t>() <= hi);
  if (!fits)
    throw Bad{
        fmt::format("\"{}\" must be a whole number from {} to {}, not {}", name, lo, hi, JsonExcerpt(*v))};
  return v->get<std::int64_t>();
}

// A float of the event: finite and within float's range (a larger double does not convert).
float Float(const nlohmann::json& v, const std::string& name) {
  // Checked before the cast, since converting a double beyond float's range is undefined: 1e39 is
  // finite as a double but above FLT_MAX, about 3.4e38, so it is refused.
  if (!v.is_number() || !std::isfinite(v.get<double>()) || std::fabs(v.get<double>()) > FLT_MAX)
    throw Bad{fmt::format("\"{}\" must be a finite number, not {}", name, JsonExcerpt(v))};
  return static_cast<float>(v.get<double>());
}

float FloatField(const nlohmann::json& line, const char* name) {
  const nlohmann::json* v = Field(line, name);
  if (v == nullptr) throw Bad{fmt::format("\"{}\" is missing", name)};
  return Float(*v, name);
}

glm::vec2 Pair(const nlohmann::json& v, const char* name) {
  if (!v.is_array() || v.size() != 2) throw Bad{fmt::format("\"{}\" must be a pair of numbers [x, y]", name)};
  return {Float(v[0], name), Float(v[1], name)};
}

bool Bool(const nlohmann::json& line, const char* name) {
  const nlohmann::json* v = Field(line, name);
  if (v == nullptr) throw Bad{fmt::format("\"{}\" is missing", name)};
  if (!v->is_boolean()) throw Bad{fmt::format("\"{}\" must be true or false, not {}", name, JsonExcerpt(*v))};
  return v->get<bool>();
}

// Checks format and version before the other fields, so a file of another kind or version is
// reported as that and not as a missing field. The seed is required; options, screen and dpi keep
// the defaults of InputRecording when absent.
void ReadHeader(const nlohmann::json& line, InputRecording& out) {
  const nlohmann::json* format = Field(line, "format");
  if (format == nullptr || !format->is_string() || format->get<std::string>() != InputRecorder::kFormat)
    throw Bad{fmt::format("this is not an input recording (the first line's \"format\" is not \"{}\")",
                          InputRecorder::kFormat)};
  const nlohmann::json* version = Field(line, "version");
  if (version == nullptr || !version->is_number_integer())
    throw Bad{"the header has no format version (\"version\")"};
  // Compared in 64 bits: narrowed to 32, a version of 4294967297 would wrap to 1 and pass.
  if (version->is_number_unsigned() ? version->get<std::uint64_t>() != InputRecorder::kVersion
                                    : version->get<std::int64_t>() != InputRecorder::kVersion)
    throw Bad{fmt::format("format version {} is not one this program reads (it reads version {})",
                          JsonExcerpt(*version), InputRecorder::kVersion)};
  out.version = InputRecorder::kVersion;
  out.seed = static_cast<std::uint32_t>(Integer(line, "seed", 0, UINT32_MAX));
  if (const nlohmann::json* options = Field(line, "options")) {
    if (!options->is_object()) throw Bad{"\"options\" must be an object of option names and values"};
    out.options = *options;
  }
  if (const nlohmann::json* screen = Field(line, "screen")) {
    glm::vec2 size = Pair(*screen, "screen");
    // The range is tested before the conversion to integers, and the floor test refuses fractions:
    // 720.5 differs from its floor, 720.
    if (!(size.x >= 1 && size.y >= 1 && size.x <= 16384 && size.y <= 16384) || size != glm::floor(size))
      throw Bad{"\"screen\" must be a width and a height in whole pixels, 1 to 16384"};
    out.screen = glm::ivec2(size);
  }
  if (Field(line, "dpi") != nullptr) {
    out.dpi = FloatField(line, "dpi");
    if (!(out.dpi > 0)) throw Bad{"\"dpi\" must be greater than 0"};
  }
}

// Events may share a frame but not go back: after frame 12, another 12 passes and 11 throws. The
// fields are tried in the order pointer, key, focus, and the first one present decides the kind.
RecordedInput ReadEvent(const nlohmann::json& line, std::int64_t lastFrame) {
  RecordedInput event;
  event.frame = Integer(line, "frame", 1, INT64_MAX);
  if (event.frame < lastFrame)
    throw Bad{fmt::format("frame {} comes after frame {}: frames never go back", event.frame, lastFrame)};
  if (const nlohmann::json* phase = Field(line, "pointer")) {
    event.kind = RecordedInput::Kind::Pointer;
    PointerEvent& e = event.pointer;
    // A value that isn't a string becomes an empty name, which matches no phase and ends in the
    // throw below.
    std::string name = phase->is_string() ? phase->get<std::string>() : std::string();
    if (name == InputRecorder::PhaseName(PointerPhase::Pressed))
      e.phase = PointerPhase::Pressed;
    else if (name == InputRecorder::PhaseName(PointerPhase::Dragged))
      e.phase = PointerPhase::Dragged;
    else if (name == InputRecorder::PhaseName(PointerPhase::Released))
      e.phase = PointerPhase::Released;
    else
      throw Bad{fmt::format("\"pointer\" must be \"pressed\", \"dragged\" or \"released\", not {}",
                            JsonExcerpt(*phase))};
    e.pointer.inputId = static_cast<int>(Integer(line, "id", INT_MIN, INT_MAX));
    e.pointer.position = {FloatField(line, "x"), FloatField(line, "y")};
    const nlohmann::json* time = Field(line, "time");
    if (time == nullptr || !time->is_number() || !std::isfinite(time->get<double>()) ||
        time->get<double>() < 0)
      throw Bad{"\"time\" must be a number of seconds, 0 or more"};
    // Kept as a double; going through FloatField would round it.
    e.time = time->get<double>();
    // The recorder writes contact only when it differs from what the phase implies, so the same
    // rule fills it in here: true for pressed and dragged, false for released.
    e.pointer.contact =
        Field(line, "contact") != nullptr ? Bool(line, "contact") : e.phase != PointerPhase::Released;
    if (const nlohmann::json* v = Field(line, "tilt")) e.pointer.tilt = Pair(*v, "tilt");
    if (Field(line, "pressure") != nullptr) e.pointer.pressure = FloatField(line, "pressure");
    if (const nlohmann::json* v = Field(line, "radius")) e.pointer.radius = Pair(*v, "radius");
    if (Field(line, "twist") != nullptr) e.pointer.twist = FloatField(line, "twist");
  } else if (const nlohmann::json* key = Field(line, "key")) {
    event.kind = RecordedInput::Kind::Key;
    if (!key->is_string() || key->get<std::string>().empty()) throw Bad{"\"key\" must be a key name"};
    event.key = key->get<std::string>();
    event.on = Bool(line, "down");
  } else if (Field(line, "focus") != nullptr) {
    event.kind = RecordedInput::Kind::Focus;
    event.on = Bool(line, "focus");
  } else {
    throw Bad{"the line is neither an event (\"pointer\", \"key\", \"focus\") nor the \"end\""};
  }
  return event;
}

}  // namespace

// Gives either a whole recording or an error, never the part read before a bad line.
InputRecordingParse ParseInputRecording(std::string_view text, const std::string& file) {
  InputRecording recording;
  recording.file = file;
  bool header = false;
  // The lowest frame an event can have. Only events move it on; clock lines are checked against it
  // but leave it alone.
  std::int64_t lastFrame = 1;
  int lineNumber = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    // A last line without a newline is still read; pos then passes the end of the text and the
    // loop stops.
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNumber;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    // Blank lines are skipped after being counted, so the line numbers in errors match the file.
    if (raw.find_first_not_of(" \t") == std::string_view::npos) continue;
    try {
      if (recording.endFrame) throw Bad{"nothing may follow the \"end\" line"};
      // With false as the last argument a syntax error yields a discarded value instead of the
      // library's exception, which the catch below would not handle.
      nlohmann::json line = nlohmann::json::parse(raw, nullptr, false);
      if (line.is_discarded()) throw Bad{"the line is not JSON (the file is cut short or damaged)"};
      if (!line.is_object()) throw Bad{fmt::format("the line is a JSON {}, not an object", line.type_name())};
      if (!header) {
        ReadHeader(line, recording);
        header = true;
      } else if (Field(line, "clock") != nullptr) {
        std::int64_t frame = Integer(line, "frame", 0, INT64_MAX);
        // Before the first event a reading may carry frame 0, below the starting lastFrame of 1,
        // so the order is checked only once there is an event. The frame is then dropped: readings
        // are replayed by order alone.
        if (frame < lastFrame && !recording.events.empty())
          throw Bad{fmt::format("frame {} comes after frame {}: frames never go back", frame, lastFrame)};
        recording.clockReadings.push_back(Integer(line, "clock", 0, DateTime::kMaxTicks));
      } else if (Field(line, "end") != nullptr) {
        if (!Bool(line, "end")) throw Bad{"\"end\" must be true"};
        std::int64_t frames = Integer(line, "frame", 0, INT64_MAX);
        // An equal frame is fine: with the last event at frame 90, an end at 90 passes and 89 is
        // refused. A run without events may end at frame 0.
        if (frames < lastFrame && !recording.events.empty())
          throw Bad{
              fmt::format("the run ends at frame {}, before its last event (frame {})", frames, lastFrame)};
        recording.endFrame = frames;
      } else {
        RecordedInput event = ReadEvent(line, lastFrame);
        event.line = lineNumber;
        lastFrame = event.frame;
        recording.events.push_back(std::move(event));
      }
    } catch (const Bad& bad) {
      return {std::nullopt, fmt::format("{}:{}: {}", file, lineNumber, bad.reason)};
    }
  }
  // Reached without a header only when the text has no line but blank ones, as a bad first line
  // has already returned.
  if (!header)
    return {std::nullopt,
            fmt::format("{}:1: the file is empty; an input recording begins with its header line", file)};
  return {std::move(recording), {}};
}

InputRecordingParse LoadInputRecording(const std::string& path) {
  WholeFile file = ReadWholeFile(path);
  if (!file.bytes) return {std::nullopt, fmt::format("{}: the input recording {}", path, file.error)};
  return ParseInputRecording(*file.bytes, path);
}

// Sets the screen and DPI at once, before the first event is polled. The clock function shares
// ownership of its own copy of the readings, so it doesn't depend on this object's lifetime.
InputReplay::InputReplay(InputRecording recording) : recording_(std::move(recording)) {
  Input::SetScreenSize(recording_.screen);
  Input::SetDpi(recording_.dpi);
  struct Readings {
    std::vector<std::int64_t> ticks;
    // Atomic because the clock is read on worker threads too; fetch_add gives each call its own
    // index, so no reading is handed out twice. With three readings, calls get indexes 0, 1 and 2,
    // and the fourth falls through to the real clock.
    std::atomic<std::size_t> next{0};
  };
  auto readings = std::make_shared<Readings>();
  readings->ticks = recording_.clockReadings;
  DateTime::SetUtcClock([readings]() -> std::int64_t {
    std::size_t i = readings->next.fetch_add(1);
    if (i < readings->ticks.size()) return readings->ticks[i];
    DateTime::SetUtcClock({});  // a replay that reads the clock more often than the run: the real one
    return DateTime::UtcNow().Ticks();
  });
}

// Gives the real clock back; the screen size and DPI set by the constructor stay.
InputReplay::~InputReplay() {
  DateTime::SetUtcClock({});
}

// Must run before Input::DeliverQueued in the same frame, or the events arrive a frame late. With
// events at frames 12, 12 and 14, frame 12 queues the first two and the loop stops at the third.
// Using <= means an event whose frame has already passed is still fed in at the next poll.
void InputReplay::PollInput() {
  const std::int64_t frame = Engine::Current().GetTime().frameCount;
  while (next_ < recording_.events.size() && recording_.events[next_].frame <= frame) {
    const RecordedInput& e = recording_.events[next_++];
    switch (e.kind) {
      case RecordedInput::Kind::Pointer:
        Input::InjectPointer(e.pointer);
        break;
      case RecordedInput::Kind::Key:
        Input::InjectKey(e.key, e.on);
        break;
      // Focus doesn't go through Input's queue: the application is told here, ahead of the pointer
      // and key events queued in the same poll.
      case RecordedInput::Kind::Focus:
        // As the window reports it: losing focus pauses the game, regaining it resumes.
        Application::NotifyFocus(e.on);
        Application::NotifyPause(!e.on);
        break;
    }
  }
}

}  // namespace engine
