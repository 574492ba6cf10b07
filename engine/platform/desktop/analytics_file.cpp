#include "engine/platform/desktop/analytics_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <random>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/platform/application/application.h"
#include "engine/platform/application/date_time.h"
#include "engine/platform/application/link_guard.h"

namespace engine {

AnalyticsFile::AnalyticsFile(std::filesystem::path file) : file_(std::move(file)) {}

const std::string& AnalyticsFile::SessionId() {
  // Not the shared generator: headless runs seed that one the same way every time, and taking
  // numbers from it would change the game's own sequence.
  static const std::string id = [] {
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
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
  // Never written through a link: one standing at its name is moved aside.
  if (!MoveLinkAside(file_, "analytics")) {
    Fault("it is a symbolic link that cannot be moved aside");
    return false;
  }
  {
    // Made here without following a link, so the stream below opens a real file.
    const int fd = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
      Fault(fmt::format("cannot open it for appending ({})", std::strerror(errno)));
      return false;
    }
    ::close(fd);
  }
  // A line cut short by an earlier failure is ended, so every later record is a line of its own.
  bool endLine = false;
  if (mayEndMidLine_) {
    std::ifstream in(file_, std::ios::binary | std::ios::ate);
    if (in && in.tellg() > 0) {
      in.seekg(-1, std::ios::end);
      endLine = in.get() != '\n';
    }
  }
  out_.open(file_, std::ios::out | std::ios::app | std::ios::binary);
  if (out_.is_open()) {
    if (endLine) out_ << '\n';
    mayEndMidLine_ = false;
    return true;
  }
  Fault("cannot open it for appending");
  return false;
}

void AnalyticsFile::Fault(const std::string& what) {
  if (!reportedFailure_)
    Log::Errorf("analytics: {}: {}; records are kept in memory and written once it can be", file_.string(),
                what);
  reportedFailure_ = true;
}

bool AnalyticsFile::WriteLines(const std::string& line) {
  const std::size_t held = heldBack_.size();
  for (const std::string& kept : heldBack_) out_ << kept << '\n';
  out_ << line << '\n';
  out_.flush();
  if (out_) {
    heldBack_.clear();
    if (reportedFailure_)
      Log::Infof("analytics: {}: written again ({} record(s) kept meanwhile)", file_.string(), held);
    reportedFailure_ = false;
    return true;
  }
  Fault("a record could not be written");
  mayEndMidLine_ = true;
  out_.close();
  out_.clear();
  return false;
}

void AnalyticsFile::Send(const AnalyticsRecord& record) {
  std::string line = Line(record, DateTime::UtcNow().Format("yyyy-MM-dd'T'HH:mm:ss.fffK"), SessionId());
  if (Open() && WriteLines(line)) return;
  // The failed write may have put some of the kept lines in the file: a record may then appear
  // twice, which a reader can tell by its time and session; losing it would be worse.
  heldBack_.push_back(std::move(line));
  while (heldBack_.size() > kHeldBackLimit) heldBack_.pop_front();
}

}  // namespace engine
