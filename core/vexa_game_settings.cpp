/*
 * Loads the settings asset when the singleton starts; without it, logs an error and leaves
 * vexaGameSettingsSo as it was.
 */
#include "core/vexa_game_settings.h"

#include "core/vexa_log.h"
#include "engine/resources/resources.h"

void VexaGameSettings::OnStart() {
  VexaSingleton::OnStart();
  auto data = engine::Resources::Load<engine::DataAsset>(kResourceName);
  if (!data) {
    VexaLog::LogError("VexaGameSettings", "VexaSettings Not Loaded == null");
    return;
  }
  vexaGameSettingsSo = VexaGameSettingsSo::FromData(*data);
}
