/*
 * Starts the current engine's runtime once, guarded by a flag in PlatformServices that Require
 * then checks.
 */
#include "engine/platform/mobile/mobile_services.h"

#include "engine/core/log.h"
#include "engine/platform/mobile/mobile_runtime.h"
#include "engine/platform/mobile/platform_services.h"

namespace engine {

void MobileServices::Initialize() {
  PlatformServices& p = PlatformServices::Get();
  if (p.runtimeInitialized) {
    Log::Debug("mobile services: the runtime is already initialised");
    return;
  }
  p.Runtime().Start();
  // Set only after Start returns, so after a throw a later Initialize tries again.
  p.runtimeInitialized = true;
}

bool MobileServices::IsInitialized() {
  // Find, unlike Get, copes with having no current engine.
  PlatformServices* p = PlatformServices::Find();
  return p != nullptr && p->runtimeInitialized;
}

bool MobileServices::Require(std::string_view operation) {
  if (IsInitialized()) return true;
  Log::Errorf("{}: refused, the mobile-services runtime is not initialised", operation);
  return false;
}

}  // namespace engine
