#pragma once
// The analytics provider of the game: forwards the facade's level starts, level ends, custom events
// and progress records to the analytics service through VexaAnalyticsServiceWrapper (which queues
// them until the service is up). Pause and resume are not forwarded.
//
// A progress record becomes one progression event whose progress string joins the record's levels
// that are present with ":" ("Level  3:Time took to complete"), with its score when it has one. The
// game's per-level statistics are progress records, so without this they would reach no back end.
//
// It registers a factory with the staged loader at the engine's earliest start-up hook; the
// loader makes the provider in its analytics stage and initialises it with consent.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/analytics/vexa_analytics.h"
#include "core/utilities/atomic_event.h"

class AnalyticsServiceProvider : public IAnalyticsProvider {
 public:
  // Subscribes the four handlers (RegisterEvents).
  AnalyticsServiceProvider();
  // Unsubscribes them: the facade's events never call a provider that is gone.
  ~AnalyticsServiceProvider() override;
  AnalyticsServiceProvider(const AnalyticsServiceProvider&) = delete;
  AnalyticsServiceProvider& operator=(const AnalyticsServiceProvider&) = delete;

  static void SubsystemRegistration();

  // Without consent, or with the service switched off in the settings, nothing happens (events
  // stay queued). Otherwise the settings' service template is copied into the current scene and
  // the wrapper initialised; if the service is still not initialised, the handlers unsubscribe.
  // (The settings' "in the editor" switch never applies: the game never runs inside an editor.)
  void Initialize(bool consent) override;

  void RegisterEvents();
  void UnregisterEvents();

  void OnGameStarted(const std::string& levelNumber);
  // The score is truncated toward zero; the event properties are not sent.
  void OnGameFinished(bool levelComplete, float score, const std::string& levelNumber,
                      const nlohmann::json& eventProperties);
  void TrackCustomEvent(const std::string& eventName);
  void TrackCustomEvent(const std::string& eventName, float value);
  void OnProgress(const VexaAnalytics::ProgressEvent& progressEvent);

 private:
  static void Log(const std::string& message);

  using Id = AtomicEvent<>::SubscriptionId;
  std::optional<Id> _gameStarted, _gameFinished, _customValue, _custom, _progress;
};
