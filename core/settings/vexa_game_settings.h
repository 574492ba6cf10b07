#pragma once
// The settings singleton: loads the settings asset before its first update and carries one piece
// of shared start-up state, whether the splash video has finished.
#include <memory>

#include "core/settings/vexa_game_settings_so.h"
#include "core/singletons/vexa_singleton.h"

class VexaGameSettings : public VexaSingleton<VexaGameSettings> {
 public:
  static constexpr const char* kResourceName = "VexaGameSettings";

  std::shared_ptr<VexaGameSettingsSo> vexaGameSettingsSo;  // null until loaded

  // Raised by the splash screen when its video reaches the end; the staged loader waits for it.
  bool splashScreenLoaded() const { return splashScreenLoaded_; }
  void splashScreenLoaded(bool value) { splashScreenLoaded_ = value; }

  engine::Color SplashScreenColor() const { return vexaGameSettingsSo->splashScreenColor; }

 protected:
  void OnStart() override;  // calls the base first, then loads the asset

 private:
  bool splashScreenLoaded_ = false;
};
