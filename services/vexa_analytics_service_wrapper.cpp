/*
 * Holds analytics events until consent is known, then passes them to the engine's service or
 * throws them away. Unless disabled, a report becomes an event object; before initialisation it
 * goes into a shared queue, afterwards its Track() runs at once. Initialize(true) must have the
 * service in place before it drains that queue, because Track() looks the service up and drops the
 * event when there is none. The queue, the two flags and the remembered service are static state
 * that ResetStatics() clears together.
 */
#include "services/vexa_analytics_service_wrapper.h"

#include "core/boot/static_state.h"
#include "core/boot/vexa_log.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/engine.h"
#include "engine/platform/mobile/analytics_service.h"
#include "engine/scene/scene_object.h"

namespace {
// The comma operator makes the registration call part of this constant's initialiser, so
// ResetStatics is registered during static initialisation, without an explicit call.
[[maybe_unused]] const bool kRegistered =
    (vexa_detail::RegisterStaticReset(&VexaAnalyticsServiceWrapper::ResetStatics), true);

// Built on first use, so it does not depend on the order in which source files initialise their
// statics.
engine::Ref<engine::AnalyticsService>& RememberedService() {
  static engine::Ref<engine::AnalyticsService> service;
  return service;
}
}  // namespace

std::queue<std::unique_ptr<AnalyticsServiceEvent>>& VexaAnalyticsServiceWrapper::QueuedEvents() {
  static std::queue<std::unique_ptr<AnalyticsServiceEvent>> queued;
  return queued;
}

void VexaAnalyticsServiceWrapper::ResetStatics() {
  _isInitialized = false;
  _isDisabled = false;
  QueuedEvents() = {};
  RememberedService().Reset();
}

void VexaAnalyticsServiceWrapper::Log(const std::string& message) {
  VexaLog::Log("VexaAnalyticsServiceWrapper", message);
}

void VexaAnalyticsServiceWrapper::Enqueue(std::unique_ptr<AnalyticsServiceEvent> event) {
  QueuedEvents().push(std::move(event));
}

void VexaAnalyticsServiceWrapper::TrackProgressEvent(engine::ProgressionStatus status,
                                                     const std::string& progress,
                                                     std::optional<std::int32_t> score) {
  if (_isDisabled) return;
  auto event = std::make_unique<ProgressEvent>(status, progress, score);
  const std::string name(engine::ToString(status));
  if (_isInitialized) {
    Log("Sending progress event " + name);
    event->Track();
  } else {
    Log("Analytics service not initialised; progress event queued: " + name);
    Enqueue(std::move(event));
  }
}

void VexaAnalyticsServiceWrapper::TrackDesignEvent(const std::string& eventName, std::optional<float> value) {
  if (_isDisabled) return;
  auto event = std::make_unique<DesignEvent>(eventName, value);
  if (_isInitialized) {
    Log("Sending design event " + eventName);
    event->Track();
  } else {
    Log("Analytics service not initialised; design event queued: " + eventName);
    Enqueue(std::move(event));
  }
}

bool VexaAnalyticsServiceWrapper::Initialize(bool consent) {
  if (!consent) {
    // Disable() leaves _isInitialized alone, so a refusal after an earlier successful start still
    // returns true.
    Disable();
    return _isInitialized;
  }
  InstantiateAnalyticsService();
  Log("Pending events: " + std::to_string(QueuedEvents().size()));
  while (!QueuedEvents().empty()) {
    // front() is a reference into the queue and pop() destroys that element, so ownership has to
    // move out first.
    std::unique_ptr<AnalyticsServiceEvent> event = std::move(QueuedEvents().front());
    QueuedEvents().pop();
    event->Track();
  }
  // Set only after the drain: on a first start, an event reported meanwhile still joins the tail
  // of the queue and is sent by the same loop, behind the older ones.
  _isInitialized = true;
  return _isInitialized;
}

void VexaAnalyticsServiceWrapper::Disable() {
  Log("Disabling the analytics service: no user consent");
  _isDisabled = true;
  QueuedEvents() = {};
}

void VexaAnalyticsServiceWrapper::InstantiateAnalyticsService() {
  engine::AnalyticsService* service = engine::FindFirstObjectOfType<engine::AnalyticsService>();
  if (service == nullptr) {
    service = engine::SceneObject::Create(kServiceObjectName)->AddComponent<engine::AnalyticsService>();
  } else {
    service->GetSceneObject().SetName(kServiceObjectName);
  }
  // The service outlives the scene it was made in (the splash scene goes once start-up is done).
  if (service->GetTransform().Parent() == nullptr) engine::DontDestroyOnLoad(service->GetSceneObject());
  RememberedService() = service;
  service->Initialize();
}

engine::AnalyticsService* VexaAnalyticsServiceWrapper::Service() {
  engine::Ref<engine::AnalyticsService>& remembered = RememberedService();
  // A found service is remembered, so later events skip the search while the reference holds.
  if (!remembered) remembered = engine::FindFirstObjectOfType<engine::AnalyticsService>();
  if (!remembered) {
    engine::Log::Error(
        "VexaAnalyticsServiceWrapper: no analytics service in the loaded scenes; event dropped");
    return nullptr;
  }
  return remembered.Get();
}

void VexaAnalyticsServiceWrapper::ProgressEvent::Track() {
  engine::AnalyticsService* service = Service();
  if (service == nullptr) return;
  // Tests presence, not value: a score of 0 is still sent as 0.
  if (score)
    service->ProgressionEvent(status, progress, *score);
  else
    service->ProgressionEvent(status, progress);
}

void VexaAnalyticsServiceWrapper::DesignEvent::Track() {
  engine::AnalyticsService* service = Service();
  if (service == nullptr) return;
  if (eventValue)
    service->DesignEvent(eventName, *eventValue);
  else
    service->DesignEvent(eventName);
}
