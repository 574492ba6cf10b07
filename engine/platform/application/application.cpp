/*
 * Holds the process-wide application state in one function-local static and passes what the host
 * reports on to the current engine, if there is one. Focus has a single source; pause has two,
 * which UpdatePause merges into one flag. On a change the new state is stored first, then the
 * engine is told, then the event is raised, so a listener that asks IsFocused or IsPaused gets the
 * new answer.
 */
#include "engine/platform/application/application.h"

#include <cstdlib>

#include "engine/core/log.h"
#include "engine/engine.h"

namespace engine {

namespace {
struct AppState {
  // Empty means that NDEBUG decides.
  std::optional<bool> forcedDebug;
  std::optional<std::filesystem::path> dataPath;
  bool headless = true;
  bool focused = true;
  bool paused = false;      // either of the two below
  bool hostPaused = false;  // the host: focus lost, minimised
  bool adOnScreen = false;  // an advertisement covers the game
  Event<bool> focusChanged;
  Event<bool> pauseChanged;
};
AppState& State() {
  static AppState state;
  return state;
}

// Acts only when the merged flag changes: if the host has paused already, an advertisement that
// comes and goes raises nothing, and the game resumes once both sources are false.
void UpdatePause() {
  auto& state = State();
  const bool paused = state.hostPaused || state.adOnScreen;
  if (state.paused == paused) return;
  state.paused = paused;
  if (Engine::HasCurrent()) Engine::Current().SetPaused(paused);
  state.pauseChanged.Raise(paused);
}
}  // namespace

bool Application::IsDebugBuild() {
#ifdef NDEBUG
  constexpr bool kBuiltDebug = false;
#else
  constexpr bool kBuiltDebug = true;
#endif
  return State().forcedDebug.value_or(kBuiltDebug);
}

void Application::ForceDebugBuild(std::optional<bool> debug) {
  State().forcedDebug = debug;
}

void Application::Quit() {
  if (Engine::HasCurrent()) Engine::Current().RequestQuit();
}

bool Application::IsQuitRequested() {
  return Engine::HasCurrent() && Engine::Current().QuitRequested();
}

std::filesystem::path Application::DefaultPersistentDataPath() {
  // An empty variable counts as unset; joined as it is, it would give a path relative to the
  // working directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0')
    return std::filesystem::path(xdg) / "vorrin-dash";
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
    return std::filesystem::path(home) / ".local" / "share" / "vorrin-dash";
  return std::filesystem::current_path() / "vorrin-dash-data";
}

const std::filesystem::path& Application::PersistentDataPath() {
  auto& state = State();
  if (!state.dataPath) {
    state.dataPath = DefaultPersistentDataPath();
  }
  // Done on each call, so a newly set path or a folder deleted meanwhile is made too. After a
  // failure the path is still returned.
  std::error_code ec;
  std::filesystem::create_directories(*state.dataPath, ec);
  if (ec) Log::Errorf("cannot create the data folder '{}': {}", state.dataPath->string(), ec.message());
  return *state.dataPath;
}

void Application::SetPersistentDataPath(std::filesystem::path path) {
  State().dataPath = std::move(path);
}

bool Application::IsHeadless() {
  return State().headless;
}
void Application::SetHeadless(bool headless) {
  State().headless = headless;
}

std::string Application::Version() {
  return VORRIN_VERSION;
}

void Application::NotifyFocus(bool focused) {
  auto& state = State();
  if (state.focused == focused) return;
  state.focused = focused;
  if (Engine::HasCurrent()) Engine::Current().SetFocused(focused);
  state.focusChanged.Raise(focused);
}

void Application::NotifyPause(bool paused) {
  State().hostPaused = paused;
  UpdatePause();
}

void Application::NotifyAdvertisementOnScreen(bool onScreen) {
  State().adOnScreen = onScreen;
  UpdatePause();
}

bool Application::IsAdvertisementOnScreen() {
  return State().adOnScreen;
}

// Clears both sources with the merged flag; one left set would pause the game again at the next
// UpdatePause.
void Application::ResetFocusAndPause() {
  auto& state = State();
  state.focused = true;
  state.paused = state.hostPaused = state.adOnScreen = false;
}

bool Application::IsFocused() {
  return State().focused;
}
bool Application::IsPaused() {
  return State().paused;
}
Event<bool>& Application::FocusChanged() {
  return State().focusChanged;
}
Event<bool>& Application::PauseChanged() {
  return State().pauseChanged;
}

}  // namespace engine
