/*
 * Starting the desktop runtime only leaves a log line and a trace event, while the recording one
 * counts its starts and can throw instead.
 */
#include "engine/platform/mobile/mobile_runtime.h"

#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/platform/mobile/platform_services.h"

namespace engine {

void DesktopMobileRuntime::Start() {
  Log::Debug("mobile services: desktop runtime started");
  if (Trace::Enabled()) Trace::Write("mobile-services", {{"event", "initialise"}, {"runtime", "desktop"}});
}

RecordingMobileRuntime& RecordingMobileRuntime::Install() {
  return static_cast<RecordingMobileRuntime&>(
      PlatformServices::Get().Install(std::make_unique<RecordingMobileRuntime>()));
}

void RecordingMobileRuntime::Start() {
  // Counted before the throw, so a failed start is included.
  ++starts;
  if (failWith) throw std::runtime_error(*failWith);
}

}  // namespace engine
