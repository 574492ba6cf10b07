#include "services/vexa_mobile.h"

#include "core/boot/vexa_log.h"
#include "core/loading/vexa_loader.h"
#include "engine/platform/mobile/mobile_services.h"

void VexaMobile::SubsystemRegistration() {
  Log("SubsystemRegistration");
  VexaLoader::SystemsInitializeFuncListFirstPriority.push_back(StartupAction());
}

void VexaMobile::Log(std::string_view message) {
  VexaLog::Log("VexaMobile", message);
}

const std::function<void()>& VexaMobile::StartupAction() {
  static const std::function<void()> action = &VexaMobile::StartMobileServices;
  return action;
}

void VexaMobile::StartMobileServices() {
  Log("Mobile services starting");
  // A runtime that fails to start throws here: the loader's start-up task ends with it, and the
  // ad start-up registered after it does not run.
  engine::MobileServices::Initialize();
  Log("Mobile services started");
}
