/*
 * Adds the services' static registration functions to one engine hook. They are passed as plain
 * function pointers, so no service object needs to exist when this runs.
 */
#include "services/services.h"

#include "engine/engine.h"
#include "services/analytics_service_provider.h"
#include "services/vexa_ad_controller.h"
#include "services/vexa_mobile.h"

namespace services {

void RegisterStartupHooks(engine::Engine& engine) {
  using engine::StartupHook;
  engine.AddStartupHook(StartupHook::SubsystemRegistration, &AnalyticsServiceProvider::SubsystemRegistration);
  engine.AddStartupHook(StartupHook::SubsystemRegistration, &VexaMobile::SubsystemRegistration);
  engine.AddStartupHook(StartupHook::SubsystemRegistration, &VexaAdController::SubsystemRegistration);
}

}  // namespace services
