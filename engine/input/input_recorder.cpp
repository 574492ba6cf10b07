#include "engine/input/input_recorder.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/platform/application/date_time.h"
#include "engine/task/scheduler_access.h"

namespace engine {

namespace {
struct RecorderState {
  std::mutex mutex;  // the clock is read on worker threads too
  std::FILE* file = nullptr;
  std::string path;
  bool failed = false;  // a write failed once: said so, and the rest is dropped
};
RecorderState& S() {
  static RecorderState state;
  return state;
}

void WriteLine(nlohmann::json line) {
  RecorderState& s = S();
  std::lock_guard lock(s.mutex);
  if (s.file == nullptr || s.failed) return;
  // A key name that is not UTF-8 (only a script can make one) is written with replacement marks.
  std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
  // Flushed line by line: a run that is killed keeps every event up to the kill.
  if (std::fwrite(text.data(), 1, text.size(), s.file) != text.size() || std::fflush(s.file) != 0) {
    s.failed = true;
    Log::Errorf("input recording '{}': cannot write: {}; the rest of the run is not recorded", s.path,
                std::strerror(errno));
  }
}

nlohmann::json EventLine() {
  return nlohmann::json{{"frame", detail::CurrentFrame()}};
}

// The wall clock is an input too (daily rewards, notification times, the first start's date): each
// reading is recorded, in UTC ticks, and a replay hands the same readings out in the same order.
std::int64_t RecordedClock() {
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  const std::int64_t ticks =
      DateTime::kUnixEpochTicks +
      std::chrono::duration_cast<
          std::chrono::duration<std::int64_t, std::ratio<1, DateTime::kTicksPerSecond>>>(sinceEpoch)
          .count();
  nlohmann::json line = EventLine();
  line["clock"] = ticks;
  WriteLine(std::move(line));
  return ticks;
}
}  // namespace

const char* InputRecorder::PhaseName(PointerPhase phase) {
  switch (phase) {
    case PointerPhase::Pressed:
      return "pressed";
    case PointerPhase::Dragged:
      return "dragged";
    case PointerPhase::Released:
      return "released";
  }
  return "pressed";
}

bool InputRecorder::Start(const std::filesystem::path& file, nlohmann::json header, std::string* error) {
  Stop(-1);
  RecorderState& s = S();
  std::unique_lock lock(s.mutex);
  s.file = std::fopen(file.c_str(), "wb");
  if (s.file == nullptr) {
    if (error)
      *error = fmt::format("{}: cannot write the input recording: {}", file.string(), std::strerror(errno));
    return false;
  }
  s.path = file.string();
  s.failed = false;
  lock.unlock();
  nlohmann::json first{{"format", kFormat}, {"version", kVersion}};
  first.update(header);
  WriteLine(std::move(first));
  DateTime::SetUtcClock(RecordedClock);
  return true;
}

void InputRecorder::Stop(std::int64_t framesRun) {
  RecorderState& s = S();
  if (s.file == nullptr) return;
  DateTime::SetUtcClock({});
  if (framesRun >= 0) WriteLine({{"frame", framesRun}, {"end", true}});
  std::lock_guard lock(s.mutex);
  std::fclose(s.file);
  s.file = nullptr;
}

bool InputRecorder::Active() {
  RecorderState& s = S();
  std::lock_guard lock(s.mutex);
  return s.file != nullptr;
}

void InputRecorder::Pointer(const PointerEvent& event) {
  if (!Active()) return;
  nlohmann::json line = EventLine();
  line["pointer"] = PhaseName(event.phase);
  line["id"] = event.pointer.inputId;
  line["x"] = event.pointer.position.x;
  line["y"] = event.pointer.position.y;
  line["time"] = event.time;
  // What a pen or a touch screen adds; a mouse and a script leave them out.
  const PointerRecord& p = event.pointer;
  if (p.contact != (event.phase != PointerPhase::Released)) line["contact"] = p.contact;
  if (p.tilt) line["tilt"] = {p.tilt->x, p.tilt->y};
  if (p.pressure) line["pressure"] = *p.pressure;
  if (p.radius) line["radius"] = {p.radius->x, p.radius->y};
  if (p.twist) line["twist"] = *p.twist;
  WriteLine(std::move(line));
}

void InputRecorder::Key(std::string_view key, bool down) {
  if (!Active()) return;
  nlohmann::json line = EventLine();
  line["key"] = key;
  line["down"] = down;
  WriteLine(std::move(line));
}

void InputRecorder::Focus(bool focused) {
  if (!Active()) return;
  nlohmann::json line = EventLine();
  line["focus"] = focused;
  WriteLine(std::move(line));
}

}  // namespace engine
