/*
 * Makes a recording back end, hands it to PlatformServices and returns it for the test to read.
 */
#include "engine/platform/recording/recording_analytics_backend.h"

#include <memory>

#include "engine/platform/mobile/platform_services.h"

namespace engine {

RecordingAnalyticsBackend& RecordingAnalyticsBackend::Install() {
  return static_cast<RecordingAnalyticsBackend&>(
      PlatformServices::Get().Install(std::make_unique<RecordingAnalyticsBackend>()));
}

}  // namespace engine
