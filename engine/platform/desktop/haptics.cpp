/*
 * Plays impact pulses and vibrations through SDL and records each request made while enabled,
 * together with the route that carried it. One shared State holds the device handles, the on/off
 * switch and the history. Impact tries the haptic device, then the controller if rumble is
 * allowed, and otherwise only records; Vibrate never uses the controller. Until OpenDevices finds
 * a device the handles are null, so requests still reach the history but nothing is felt.
 */
#include "engine/platform/application/haptics.h"

#include <SDL.h>

#include "engine/core/trace.h"
#include "engine/platform/application/application.h"

namespace engine {

namespace {
struct State {
  bool opened = false;
  bool enabled = true;
  SDL_Haptic* haptic = nullptr;
  SDL_GameController* controller = nullptr;
  std::vector<Haptics::Request> history;
};
State& S() {
  static State state;
  return state;
}

// Strength 0..1 and milliseconds for each impact: short taps, the heavy one longer and full.
struct Pulse {
  const char* name;
  float strength;
  Uint32 ms;
};
Pulse PulseOf(HapticImpact i) {
  switch (i) {
    case HapticImpact::Light:
      return {"light", 0.3f, 20};
    case HapticImpact::Medium:
      return {"medium", 0.6f, 35};
    case HapticImpact::Heavy:
      return {"heavy", 1.f, 60};
  }
  return {"light", 0.3f, 20};
}

void Record(const char* kind, const char* via) {
  S().history.push_back({kind, via});
  if (Trace::Enabled()) Trace::Write("haptic", {{"request", kind}, {"via", via}});
}
}  // namespace

void Haptics::OpenDevices() {
  State& s = S();
  // A headless run leaves `opened` false, so CloseDevices has nothing to undo.
  if (s.opened || Application::IsHeadless()) return;
  s.opened = true;
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER) != 0) return;
  for (int i = 0; i < SDL_NumHaptics() && s.haptic == nullptr; ++i) {
    s.haptic = SDL_HapticOpen(i);
    // A device that opens but cannot do simple rumble is closed and the handle set back to null,
    // which lets the loop try the next index.
    if (s.haptic && SDL_HapticRumbleInit(s.haptic) != 0) {
      SDL_HapticClose(s.haptic);
      s.haptic = nullptr;
    }
  }
  for (int i = 0; i < SDL_NumJoysticks() && s.controller == nullptr; ++i)
    if (SDL_IsGameController(i)) s.controller = SDL_GameControllerOpen(i);
}

void Haptics::CloseDevices() {
  State& s = S();
  if (!s.opened) return;
  // The handles are closed before their subsystems quit, then nulled so that later requests do not
  // use them.
  if (s.haptic) SDL_HapticClose(s.haptic);
  if (s.controller) SDL_GameControllerClose(s.controller);
  s.haptic = nullptr;
  s.controller = nullptr;
  SDL_QuitSubSystem(SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER);
  s.opened = false;
}

void Haptics::Impact(HapticImpact strength, bool allowRumble) {
  State& s = S();
  if (!s.enabled) return;
  Pulse p = PulseOf(strength);
  // A failed play falls through to the next route, so a request leaves one record, whichever route
  // it ends on.
  if (s.haptic && SDL_HapticRumblePlay(s.haptic, p.strength, p.ms) == 0) {
    Record(p.name, "haptic");
    return;
  }
  if (allowRumble && s.controller) {
    // Scales 0..1 to SDL's 16-bit motor range, dropping the fraction: 1.0 gives 65535 and 0.3
    // gives 19660.
    auto level = static_cast<Uint16>(p.strength * 0xFFFF);
    if (SDL_GameControllerRumble(s.controller, level, level, p.ms) == 0) {
      Record(p.name, "rumble");
      return;
    }
  }
  Record(p.name, "vibrate");
}

void Haptics::Vibrate() {
  State& s = S();
  if (!s.enabled) return;
  if (s.haptic && SDL_HapticRumblePlay(s.haptic, 1.f, 400) == 0) {
    Record("vibrate", "haptic");
    return;
  }
  Record("vibrate", "vibrate");
}

void Haptics::SetEnabled(bool enabled) {
  S().enabled = enabled;
}
bool Haptics::IsEnabled() {
  return S().enabled;
}

const std::vector<Haptics::Request>& Haptics::History() {
  return S().history;
}
void Haptics::ClearHistory() {
  S().history.clear();
}

}  // namespace engine
