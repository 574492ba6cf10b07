#pragma once
// The framework's analytics facade. Game code reports level starts and ends, custom events and
// progress records through static operations; each raises a matching event, and the analytics
// providers (one per back end) subscribe to those events. Subscribing is safe from any thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/singletons/vexa_singleton.h"
#include "core/utilities/atomic_event.h"

// One analytics back end. Made by a factory that registers with the staged loader.
class IAnalyticsProvider {
 public:
  virtual ~IAnalyticsProvider() = default;
  virtual void Initialize(bool consent) = 0;
};

class VexaAnalytics : public VexaSingleton<VexaAnalytics> {
 public:
  // A level of the progress hierarchy may be absent (null); so may the score.
  struct ProgressEvent {
    enum class Status : std::int32_t { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };
    Status status = Status::Undefined;
    std::optional<std::string> progress01;
    std::optional<std::string> progress02;
    std::optional<std::string> progress03;
    std::optional<std::int32_t> score;
  };

  using LevelName = std::optional<std::string>;  // null: the whole game ("game")

  static constexpr const char* NO_GAME_LEVEL = "game";

  // levelNumber
  static AtomicEvent<const std::string&> OnGameStartedEvent;
  // levelComplete, score, levelNumber, eventProperties (a JSON object, or null for none)
  static AtomicEvent<bool, float, const std::string&, const nlohmann::json&> OnGameFinishedEvent;
  static AtomicEvent<const std::string&, float> OnTrackCustomValueEvent;
  static AtomicEvent<const std::string&> OnTrackCustomEvent;
  // Each handler gets its own copy of the record.
  static AtomicEvent<ProgressEvent> OnTrackProgressEvent;
  static AtomicEvent<> OnApplicationPauseEvent;
  static AtomicEvent<> OnApplicationResumeEvent;

  // Called once by the staged loader with the providers its factories made, in registration
  // order: keeps them, initialises each, and puts the facade's object under the singleton root.
  static void Initialize(bool consent, std::vector<std::shared_ptr<IAnalyticsProvider>> providers);
  static const std::vector<std::shared_ptr<IAnalyticsProvider>>& Providers();

  static void OnGameStarted(const LevelName& levelNumber);
  static void OnGameFinished(bool levelComplete, float score, const LevelName& levelNumber,
                             const nlohmann::json& eventProperties);
  static void OnGameFinished(const LevelName& levelNumber, bool levelComplete, float score);
  static void OnGameFinished(const LevelName& levelNumber, float score);
  static void OnGameFinished(float score);
  static void TrackCustomEvent(const std::string& eventName);
  static void TrackCustomEvent(const std::string& eventName, float value);
  static void OnProgress(const ProgressEvent& progressEvent);
  static void OnApplicationPaused();
  static void OnApplicationResumed();

 protected:
  void OnApplicationPause(bool paused) override;
};
