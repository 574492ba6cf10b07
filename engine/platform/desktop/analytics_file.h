#pragma once
// The desktop analytics back end: appends one JSON object per event to a file (by default
// analytics.jsonl in the persistent data folder) and flushes it, so every record is on disk when
// Send returns. Fields, in this order:
//
//   {"time":"2026-12-22T21:11:17.123Z","session":"9f1c...","event":"progression","status":"Complete",
//    "progress":"Level  3","score":37}
//   {"time":"...","session":"...","event":"design","name":"Number of skeletons Killed","value":12.0}
//
// "time" is RFC 3339 in UTC with milliseconds; "session" is 32 hex digits, random per run of the
// program; "score" and "value" appear only when given. A value that is not finite is written as
// null. The file is opened on the first event. When it cannot be opened or written (a folder in
// the way, a full disk, a read-only data folder) one error line names it, the game goes on, the
// records are held back in memory (up to kHeldBackLimit, the oldest dropped first) and written, in
// order, with the first event after the fault is gone; nothing already in the file is touched.
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/mobile/analytics_backend.h"

namespace engine {

class AnalyticsFile : public AnalyticsBackend {
 public:
  // Empty: analytics.jsonl in Application::PersistentDataPath(), found on the first event.
  explicit AnalyticsFile(std::filesystem::path file = {});

  void Initialize() override;
  void Send(const AnalyticsRecord& record) override;

  // This run's session id.
  static const std::string& SessionId();
  // One record as its line (without the newline); public for tests.
  static std::string Line(const AnalyticsRecord& record, const std::string& time, const std::string& session);

  // Records kept while the file cannot be written (a few hundred bytes each).
  static constexpr std::size_t kHeldBackLimit = 1000;
  std::size_t HeldBackCount() const { return heldBack_.size(); }

 private:
  bool Open();
  // Writes the held-back lines, then `line`; false (the lines kept) when the file fails.
  bool WriteLines(const std::string& line);
  void Fault(const std::string& what);
  std::filesystem::path file_;
  std::ofstream out_;
  std::deque<std::string> heldBack_;
  bool reportedFailure_ = false;  // one error line per fault, until a write succeeds again
  bool mayEndMidLine_ = false;    // a failed write may have left part of a line in the file
};

}  // namespace engine
