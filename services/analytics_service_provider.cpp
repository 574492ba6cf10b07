/*
 * Carries the analytics facade's events over to the service wrapper. The constructor subscribes,
 * so a provider already receives events before Initialize has decided whether the service starts.
 * Each handler reshapes its event into a progression or design event and hands it on without
 * keeping anything. The subscription ids are the state shared by registering and unregistering,
 * and an empty id means not subscribed.
 */
#include "services/analytics_service_provider.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

#include "core/boot/vexa_log.h"
#include "core/loading/vexa_loader.h"
#include "core/settings/vexa_game_settings.h"
#include "engine/scene/template.h"
#include "services/vexa_analytics_service_wrapper.h"

namespace {
// The game is never run inside an editor; the settings' editor switch is kept for the asset's
// sake and never consulted.
constexpr bool kRunningInEditor = false;

// Truncated toward zero (12.9 -> 12, -3.7 -> -3); a score past the 32-bit range stops at its end
// and one that is not a number counts as 0, rather than converting out of range.
std::int32_t TruncatedScore(float score) {
  // Tested first because comparisons with NaN are false: it would pass both range checks below and
  // reach the cast.
  if (std::isnan(score)) return 0;
  // The limits are held as double because float cannot represent 2147483647; it would round to
  // 2147483648, which is already out of range.
  constexpr double kMin = std::numeric_limits<std::int32_t>::min();
  constexpr double kMax = std::numeric_limits<std::int32_t>::max();
  const double truncated = std::trunc(static_cast<double>(score));
  if (truncated <= kMin) return std::numeric_limits<std::int32_t>::min();
  if (truncated >= kMax) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(truncated);
}
}  // namespace

AnalyticsServiceProvider::AnalyticsServiceProvider() {
  RegisterEvents();
}

AnalyticsServiceProvider::~AnalyticsServiceProvider() {
  UnregisterEvents();
}

void AnalyticsServiceProvider::Log(const std::string& message) {
  VexaLog::Log("AnalyticsServiceProvider", message);
}

// Hands the loader a factory, not a provider: nothing is subscribed until the loader calls it, and
// each call makes a separate provider.
void AnalyticsServiceProvider::SubsystemRegistration() {
  Log("SubsystemRegistration");
  VexaLoader::RegisterAnalytics([] { return std::make_shared<AnalyticsServiceProvider>(); });
}

// The early returns leave the handlers subscribed; the one path that unsubscribes is a wrapper
// that reports failure.
void AnalyticsServiceProvider::Initialize(bool consent) {
  if (!consent) return;
  VexaGameSettings* settings = VexaGameSettings::HasInstance() ? VexaGameSettings::Instance() : nullptr;
  if (settings == nullptr || !settings->vexaGameSettingsSo) {
    VexaLog::LogError("AnalyticsServiceProvider", "the settings asset is not loaded; analytics stays off");
    return;
  }
  const VexaGameSettingsSo& so = *settings->vexaGameSettingsSo;
  if (kRunningInEditor && !so.analyticsServiceInEditorEnabled) return;
  if (!so.analyticsServiceEnabled) return;
  if (so.analyticsServiceTemplate) {
    // Copied before the wrapper is initialised, since the wrapper makes a service object of its
    // own when there is no template.
    engine::Instantiate(*so.analyticsServiceTemplate);
  } else {
    // The wrapper makes a plain service object of its own in that case.
    VexaLog::LogError("AnalyticsServiceProvider",
                      "analyticsServiceTemplate is not set; the analytics service starts with its defaults");
  }
  if (!VexaAnalyticsServiceWrapper::Initialize(true)) UnregisterEvents();
}

// The callbacks capture `this` directly, so the subscriptions must end before the object does; the
// destructor sees to that, and copying is disabled.
void AnalyticsServiceProvider::RegisterEvents() {
  UnregisterEvents();  // never subscribed twice
  _gameStarted =
      VexaAnalytics::OnGameStartedEvent.Subscribe([this](const std::string& level) { OnGameStarted(level); });
  _gameFinished = VexaAnalytics::OnGameFinishedEvent.Subscribe(
      [this](bool complete, float score, const std::string& level, const nlohmann::json& properties) {
        OnGameFinished(complete, score, level, properties);
      });
  // The two custom events share one handler name; the presence of a value picks the overload.
  _customValue = VexaAnalytics::OnTrackCustomValueEvent.Subscribe(
      [this](const std::string& name, float value) { TrackCustomEvent(name, value); });
  _custom = VexaAnalytics::OnTrackCustomEvent.Subscribe(
      [this](const std::string& name) { TrackCustomEvent(name); });
  _progress = VexaAnalytics::OnTrackProgressEvent.Subscribe(
      [this](VexaAnalytics::ProgressEvent record) { OnProgress(record); });
}

// Can be called repeatedly: ids that are empty are skipped. The destructor relies on this when a
// failed initialisation has already unsubscribed.
void AnalyticsServiceProvider::UnregisterEvents() {
  if (_gameStarted) VexaAnalytics::OnGameStartedEvent.Unsubscribe(*_gameStarted);
  if (_gameFinished) VexaAnalytics::OnGameFinishedEvent.Unsubscribe(*_gameFinished);
  if (_customValue) VexaAnalytics::OnTrackCustomValueEvent.Unsubscribe(*_customValue);
  if (_custom) VexaAnalytics::OnTrackCustomEvent.Unsubscribe(*_custom);
  if (_progress) VexaAnalytics::OnTrackProgressEvent.Unsubscribe(*_progress);
  // Forgetting the ids keeps a later call from unsubscribing with an old one.
  _gameStarted = _gameFinished = _customValue = _custom = _progress = std::nullopt;
}

void AnalyticsServiceProvider::OnGameStarted(const std::string& levelNumber) {
  VexaAnalyticsServiceWrapper::TrackProgressEvent(engine::ProgressionStatus::Start, levelNumber);
}

// A failed run sends its score as well, whereas a start event carries none.
void AnalyticsServiceProvider::OnGameFinished(bool levelComplete, float score, const std::string& levelNumber,
                                              const nlohmann::json&) {
  VexaAnalyticsServiceWrapper::TrackProgressEvent(
      levelComplete ? engine::ProgressionStatus::Complete : engine::ProgressionStatus::Fail, levelNumber,
      TruncatedScore(score));
}

void AnalyticsServiceProvider::TrackCustomEvent(const std::string& eventName) {
  VexaAnalyticsServiceWrapper::TrackDesignEvent(eventName);
}

void AnalyticsServiceProvider::TrackCustomEvent(const std::string& eventName, float value) {
  VexaAnalyticsServiceWrapper::TrackDesignEvent(eventName, value);
}

// Joins the levels in order, skipping absent ones: "Level 3", none and "Time" give "Level 3:Time".
// With all three absent an empty string is still sent.
void AnalyticsServiceProvider::OnProgress(const VexaAnalytics::ProgressEvent& progressEvent) {
  std::string progress;
  for (const auto* level :
       {&progressEvent.progress01, &progressEvent.progress02, &progressEvent.progress03}) {
    if (!level->has_value()) continue;
    // Tests the text built so far, not the position, so a missing first level leaves no leading
    // colon.
    if (!progress.empty()) progress += ':';
    progress += **level;
  }
  // The status crosses over by its number, so the facade and the engine must number their statuses
  // alike. The score is passed on as it is, without TruncatedScore.
  VexaAnalyticsServiceWrapper::TrackProgressEvent(
      static_cast<engine::ProgressionStatus>(progressEvent.status), progress, progressEvent.score);
}
