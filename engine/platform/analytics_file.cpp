/*
 * Appends analytics records to a file as JSON, one object per line. Send opens the file on demand,
 * takes the UTC time and the session id that lasts for the process, lets Line build the text, then
 * writes and flushes it. A record that meets a failed open or write is dropped, and the next Send
 * tries to open the file again.
 */
#include "engine/platform/analytics_file.h"

#include <cmath>
#include <random>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/platform/date_time.h"

namespace engine {

AnalyticsFile::AnalyticsFile(std::filesystem::path file) : file_(std::move(file)) {}

const std::string& AnalyticsFile::SessionId() {
  // Not the shared generator: headless runs seed that one the same way every time, and taking
  // numbers from it would change the game's own sequence.
  static const std::string id = [] {
    // Two 32-bit draws fill each half; the padding keeps leading zeros, so the id has 32 hex
    // digits.
    std::random_device device;
    std::uint64_t high = (std::uint64_t{device()} << 32) | device();
    std::uint64_t low = (std::uint64_t{device()} << 32) | device();
    return fmt::format("{:016x}{:016x}", high, low);
  }();
  return id;
}

void AnalyticsFile::Initialize() {}

std::string AnalyticsFile::Line(const AnalyticsRecord& record, const std::string& time,
                                const std::string& session) {
  nlohmann::ordered_json j;
  j["time"] = time;
  j["session"] = session;
  if (record.kind == AnalyticsRecord::Kind::Progression) {
    j["event"] = "progression";
    j["status"] = ToString(record.status);
    j["progress"] = record.progress;
    if (record.score) j["score"] = *record.score;
  } else {
    j["event"] = "design";
    j["name"] = record.name;
    if (record.value) {
      // JSON has no NaN or infinity. Null keeps the key, which shows that a value was given.
      if (std::isfinite(*record.value))
        j["value"] = std::stod(fmt::format("{}", *record.value));  // 12.9f as 12.9, not 12.899999618530273
      else
        j["value"] = nullptr;
    }
  }
  // Replace broken UTF-8 rather than throw: a bad name must not lose the record.
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool AnalyticsFile::Open() {
  if (out_.is_open()) return true;
  if (file_.empty()) file_ = Application::PersistentDataPath() / "analytics.jsonl";
  std::error_code ec;
  // The error code is not looked at: without the folder the open below fails and reports it.
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
  out_.open(file_, std::ios::out | std::ios::app | std::ios::binary);
  if (out_.is_open()) return true;
  // Send comes back here for later records, so only the first failure is logged.
  if (!reportedFailure_)
    Log::Errorf("analytics: {}: cannot open it for appending; events are not recorded until it can be",
                file_.string());
  reportedFailure_ = true;
  return false;
}

void AnalyticsFile::Send(const AnalyticsRecord& record) {
  if (!Open()) return;
  std::string time = DateTime::UtcNow().Format("yyyy-MM-dd'T'HH:mm:ss.fffK");
  out_ << Line(record, time, SessionId()) << '\n';
  out_.flush();
  if (!out_) {
    Log::Errorf("analytics: {}: a record could not be written", file_.string());
    // Once closed, Open no longer returns early, so the next Send reopens the file.
    out_.close();
    out_.clear();
  }
}

}  // namespace engine
