#pragma once
// The running application: build kind, data folder, quitting, focus and pause.
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/event.h"

namespace engine {

class Application {
 public:
  // True in debug builds unless forced either way (--debug-build / --release-build).
  static bool IsDebugBuild();
  static void ForceDebugBuild(std::optional<bool> debug);

  // Asks the host to stop after this frame; quit handlers run, then everything is destroyed.
  static void Quit();
  static bool IsQuitRequested();

  // Where the player's progress lives: --data-dir, else $XDG_DATA_HOME/vorrin-dash, else
  // ~/.local/share/vorrin-dash. Created on first use.
  static const std::filesystem::path& PersistentDataPath();
  static void SetPersistentDataPath(std::filesystem::path path);
  static std::filesystem::path DefaultPersistentDataPath();

  // True when running without a window (tests, --headless).
  static bool IsHeadless();
  static void SetHeadless(bool headless);

  static std::string Version();

  // The host reports window focus and pause (focus lost pauses the game on phones).
  static void NotifyFocus(bool focused);
  static void NotifyPause(bool paused);
  static bool IsFocused();
  static bool IsPaused();
  static Event<bool>& FocusChanged();
  static Event<bool>& PauseChanged();
};

}  // namespace engine
