#pragma once
// The framework's designer-edited settings asset, "VexaGameSettings" (content/data/
// VexaGameSettings.json). Template fields name registered templates; colours are "#RRGGBB[AA]"
// strings, colour names, or arrays of four 0-1 floats.
#include <memory>
#include <string>

#include "engine/render/color.h"
#include "engine/resources/asset.h"
#include "engine/scene/template.h"

class VexaGameSettingsSo : public engine::Asset {
 public:
  // The splash scene's name is fixed in code: the boot loads it, the loader unloads it.
  static constexpr const char* SplashScreenSceneName = "[Vexa]SplashScreen";

  std::string sceneAfterSplashName;    // loaded by the staged loader once the splash is done
  engine::Color splashScreenColor{};   // the staged loader's camera and the splash background
  bool defaultSoundOn = true;          // not read by the game
  bool defaultMusicOn = true;          // not read by the game
  bool defaultVibroOn = true;          // not read by the game
  bool debugConsoleInRelease = false;  // create the debug console in a release build
  bool debugConsoleInDebug = true;     // ... in a debug build
  std::shared_ptr<engine::Template> debugConsolePrefab;
  bool fpsConsoleInRelease = false;  // create the frame-rate display in a release build
  bool fpsConsoleInDebug = true;     // ... in a debug build
  std::shared_ptr<engine::Template> fpsConsolePrefab;
  bool analyticsServiceEnabled = false;          // start the analytics service at all
  bool analyticsServiceInEditorEnabled = false;  // ... also when run from the editor
  std::shared_ptr<engine::Template> analyticsServiceTemplate;

  explicit VexaGameSettingsSo(std::string name = "VexaGameSettings") : engine::Asset(std::move(name)) {}

  // Reads the fields present in `data`; a field of the wrong type, a bad colour or an unknown
  // template is one error line naming the file and the field, and keeps its default.
  static std::shared_ptr<VexaGameSettingsSo> FromData(const engine::DataAsset& data);
};
