/*
 * Turns the progression and design calls into one record type and hands them to the engine's
 * analytics back end. The overloads only fill in the fields of their kind; Send is the single
 * gate, which checks the status, then the initialisation, then forwards and traces. The
 * initialised flag belongs to the component, so each component needs its own Initialize before it
 * can send.
 */
#include "engine/platform/mobile/analytics_service.h"

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/platform/mobile/platform_services.h"
#include "engine/scene/scene_object.h"

namespace engine {

std::string_view ToString(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Undefined:
      return "Undefined";
    case ProgressionStatus::Start:
      return "Start";
    case ProgressionStatus::Complete:
      return "Complete";
    case ProgressionStatus::Fail:
      return "Fail";
  }
  return "Undefined";
}

void AnalyticsService::Initialize() {
  if (initialized_) return;
  PlatformServices::Get().Analytics().Initialize();
  // Set only after the back end has started, so an exception there leaves the service
  // uninitialised and a later call can try again.
  initialized_ = true;
  if (Trace::Enabled())
    Trace::Write("analytics", {{"event", "initialise"}, {"object", GetSceneObject().Name()}});
}

void AnalyticsService::ProgressionEvent(ProgressionStatus status, const std::string& progress) {
  // The score is left absent, not 0, so the back end can tell an event without a score from one
  // that scored 0.
  Send({AnalyticsRecord::Kind::Progression, status, progress, std::nullopt, {}, std::nullopt});
}

void AnalyticsService::ProgressionEvent(ProgressionStatus status, const std::string& progress,
                                        std::int32_t score) {
  Send({AnalyticsRecord::Kind::Progression, status, progress, score, {}, std::nullopt});
}

void AnalyticsService::DesignEvent(const std::string& name) {
  Send({AnalyticsRecord::Kind::Design, ProgressionStatus::Undefined, {}, std::nullopt, name, std::nullopt});
}

void AnalyticsService::DesignEvent(const std::string& name, float value) {
  Send({AnalyticsRecord::Kind::Design, ProgressionStatus::Undefined, {}, std::nullopt, name, value});
}

void AnalyticsService::Send(const AnalyticsRecord& record) {
  bool progression = record.kind == AnalyticsRecord::Kind::Progression;
  // An enum class can hold any integer through a cast, so the range is checked here: 4 is refused,
  // while 0 (Undefined) passes. This comes before the initialisation check, so a bad status is
  // reported as such even when the service is not started.
  if (progression && (static_cast<int>(record.status) < 0 || static_cast<int>(record.status) > 3)) {
    Log::Errorf("analytics service: progression event '{}' refused: status {} is not 0 to 3", record.progress,
                static_cast<int>(record.status));
    return;
  }
  if (!initialized_) {
    Log::Errorf("analytics service: {} event '{}' refused: the service is not initialised",
                progression ? "progression" : "design", progression ? record.progress : record.name);
    return;
  }
  PlatformServices::Get().Analytics().Send(record);
  // Traced after sending, so refused events leave no trace entry.
  if (Trace::Enabled())
    Trace::Write("analytics", {{"event", progression ? "progression" : "design"},
                               {"name", progression ? record.progress : record.name}});
}

}  // namespace engine
