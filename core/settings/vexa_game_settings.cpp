#include "core/settings/vexa_game_settings.h"

#include <filesystem>

#include <fmt/format.h>

#include "core/boot/vexa_log.h"
#include "engine/resources/resources.h"

namespace {

// The settings the game ships with, for a settings file that is there but damaged: a designer's
// typo must not stop the game at its splash screen.
const nlohmann::json& BuiltInSettings() {
  static const nlohmann::json settings = {{"sceneAfterSplashName", "Game"},
                                          {"splashScreenColor", "#E8863AFF"},
                                          {"defaultSoundOn", true},
                                          {"defaultMusicOn", true},
                                          {"defaultVibroOn", true},
                                          {"debugConsoleInRelease", false},
                                          {"debugConsoleInDebug", true},
                                          {"debugConsolePrefab", "VexaDebugConsole"},
                                          {"fpsConsoleInRelease", false},
                                          {"fpsConsoleInDebug", true},
                                          {"fpsConsolePrefab", "VexaFpsConsole"},
                                          {"analyticsServiceEnabled", true},
                                          {"analyticsServiceInEditorEnabled", false},
                                          {"analyticsServiceTemplate", "AnalyticsService"}};
  return settings;
}

}  // namespace

void VexaGameSettings::OnStart() {
  VexaSingleton::OnStart();
  auto data = engine::Resources::Load<engine::DataAsset>(kResourceName);
  if (!data) {
    const std::filesystem::path file =
        engine::Resources::ContentRoot() / (std::string(kResourceName) + ".json");
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
      VexaLog::LogError("VexaGameSettings", "VexaSettings Not Loaded == null");
      return;
    }
    // There but unreadable (the resource loader has said why): start with the shipped settings.
    VexaLog::LogError(
        "VexaGameSettings",
        fmt::format("{} cannot be read; the game starts with the built-in settings", file.string()));
    data = std::make_shared<engine::DataAsset>(kResourceName, BuiltInSettings(), "built-in settings");
  }
  vexaGameSettingsSo = VexaGameSettingsSo::FromData(*data);
}
