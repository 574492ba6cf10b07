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

  // The host reports window focus and pause (focus lost or minimised pauses the game, as on
  // phones). An advertisement on screen pauses it too, as a phone does when another activity
  // covers the game. While paused the engine's game time stands still (no fixed steps, no scaled
  // time; real time goes on) and the game is silent; components hear OnApplicationPause.
  static void NotifyFocus(bool focused);
  static void NotifyPause(bool paused);
  static void NotifyAdvertisementOnScreen(bool onScreen);
  static bool IsFocused();
  // Paused by the host or by an advertisement.
  static bool IsPaused();
  static bool IsAdvertisementOnScreen();
  // A new engine starts focused and running, whatever an earlier one was told (no events).
  static void ResetFocusAndPause();
  static Event<bool>& FocusChanged();
  static Event<bool>& PauseChanged();
};

}  // namespace engine
