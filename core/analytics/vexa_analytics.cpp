/*
 * Turns static reporting calls into events: each report ends in one Raise, which calls the
 * handlers subscribed at that moment. Nothing is queued, so a report made before a handler
 * subscribes never reaches it. The provider list is separate from the events; it keeps the
 * providers alive and lets them be initialised and listed, but raising does not consult it. List
 * and events are static, so a registered reset empties both when a new boot begins.
 */
#include "core/analytics/vexa_analytics.h"

#include "core/boot/static_state.h"

// These events allocate their first handler list in the constructor, during static initialisation.
// Another file's static initialiser may run earlier, so it must not subscribe there.
AtomicEvent<const std::string&> VexaAnalytics::OnGameStartedEvent;
AtomicEvent<bool, float, const std::string&, const nlohmann::json&> VexaAnalytics::OnGameFinishedEvent;
AtomicEvent<const std::string&, float> VexaAnalytics::OnTrackCustomValueEvent;
AtomicEvent<const std::string&> VexaAnalytics::OnTrackCustomEvent;
AtomicEvent<VexaAnalytics::ProgressEvent> VexaAnalytics::OnTrackProgressEvent;
AtomicEvent<> VexaAnalytics::OnApplicationPauseEvent;
AtomicEvent<> VexaAnalytics::OnApplicationResumeEvent;

namespace {
std::vector<std::shared_ptr<IAnalyticsProvider>>& ProviderList() {
  static std::vector<std::shared_ptr<IAnalyticsProvider>> providers;
  return providers;
}

// Clears the handlers as well as the providers, because a handler left from an earlier boot would
// still be called in the next one.
void ResetAnalytics() {
  ProviderList().clear();
  VexaAnalytics::OnGameStartedEvent.Clear();
  VexaAnalytics::OnGameFinishedEvent.Clear();
  VexaAnalytics::OnTrackCustomValueEvent.Clear();
  VexaAnalytics::OnTrackCustomEvent.Clear();
  VexaAnalytics::OnTrackProgressEvent.Clear();
  VexaAnalytics::OnApplicationPauseEvent.Clear();
  VexaAnalytics::OnApplicationResumeEvent.Clear();
}
// The comma expression registers the reset during static initialisation and then yields true; the
// variable exists only for that side effect.
[[maybe_unused]] const bool kRegistered = (vexa_detail::RegisterStaticReset(&ResetAnalytics), true);

// Returns a reference either to the caller's string or to a static one, so no temporary can dangle
// while handlers run. Only an absent name becomes "game"; an empty string that is present passes
// through unchanged.
const std::string& OrGame(const VexaAnalytics::LevelName& level) {
  static const std::string game = VexaAnalytics::NO_GAME_LEVEL;
  return level ? *level : game;
}
}  // namespace

// The list is stored before the loop, so a provider that calls Providers() while initialising sees
// all of them. Null entries are skipped here but stay in the list, so readers of Providers() must
// check for them. A second call replaces the list and leaves existing event subscriptions in
// place.
void VexaAnalytics::Initialize(bool consent, std::vector<std::shared_ptr<IAnalyticsProvider>> providers) {
  ProviderList() = std::move(providers);
  for (const auto& provider : ProviderList())
    if (provider) provider->Initialize(consent);
  // The move needs both the facade and the singleton root, so VexaRootForSingletons::Initialize
  // has to run first. If either is absent, only the parenting is skipped; reporting works through
  // statics.
  if (VexaAnalytics* facade = Instance(); facade != nullptr && VexaRootForSingletons::Instance)
    facade->GetTransform().SetParent(VexaRootForSingletons::Instance.Get(), true);
}

const std::vector<std::shared_ptr<IAnalyticsProvider>>& VexaAnalytics::Providers() {
  return ProviderList();
}

void VexaAnalytics::OnGameStarted(const LevelName& levelNumber) {
  OnGameStartedEvent.Raise(OrGame(levelNumber));
}

void VexaAnalytics::OnGameFinished(bool levelComplete, float score, const LevelName& levelNumber,
                                   const nlohmann::json& eventProperties) {
  OnGameFinishedEvent.Raise(levelComplete, score, OrGame(levelNumber), eventProperties);
}

void VexaAnalytics::OnGameFinished(const LevelName& levelNumber, bool levelComplete, float score) {
  OnGameFinished(levelComplete, score, levelNumber, nlohmann::json());
}

void VexaAnalytics::OnGameFinished(const LevelName& levelNumber, float score) {
  OnGameFinished(levelNumber, true, score);
}

// OnGameFinished(12) passes through the other overloads with no level and levelComplete true, and
// finally raises (true, 12, "game", null JSON).
void VexaAnalytics::OnGameFinished(float score) {
  OnGameFinished(std::nullopt, score);
}

void VexaAnalytics::TrackCustomEvent(const std::string& eventName) {
  OnTrackCustomEvent.Raise(eventName);
}

void VexaAnalytics::TrackCustomEvent(const std::string& eventName, float value) {
  OnTrackCustomValueEvent.Raise(eventName, value);
}

void VexaAnalytics::OnProgress(const ProgressEvent& progressEvent) {
  OnTrackProgressEvent.Raise(progressEvent);  // passed by value: a copy per handler
}

void VexaAnalytics::OnApplicationPaused() {
  OnApplicationPauseEvent.Raise();
}
void VexaAnalytics::OnApplicationResumed() {
  OnApplicationResumeEvent.Raise();
}

void VexaAnalytics::OnApplicationPause(bool paused) {
  if (paused)
    OnApplicationPaused();
  else
    OnApplicationResumed();
}
