#pragma once
// Where the analytics service's records go: a file on the desktop (AnalyticsFile), a recording in
// tests (RecordingAnalyticsBackend). One is installed per engine in PlatformServices.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The progression status of the analytics service, numbered as the service numbers it.
enum class ProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };

std::string_view ToString(ProgressionStatus status);  // "Undefined", "Start", "Complete", "Fail"

// One record: a progression event (status, progress, optional score) or a design event (name,
// optional value).
struct AnalyticsRecord {
  enum class Kind { Progression, Design };
  Kind kind = Kind::Progression;
  ProgressionStatus status = ProgressionStatus::Undefined;  // progression
  std::string progress;                                     // progression
  std::optional<std::int32_t> score;                        // progression
  std::string name;                                         // design
  std::optional<float> value;                               // design
};

class AnalyticsBackend {
 public:
  virtual ~AnalyticsBackend() = default;
  // The service's initialisation (once per service component).
  virtual void Initialize() = 0;
  virtual void Send(const AnalyticsRecord& record) = 0;
};

}  // namespace engine
