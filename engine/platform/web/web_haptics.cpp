// Haptics in the browser: the Vibration API (navigator.vibrate) where the browser has it (phones'
// Chrome and Firefox; not Safari). Every request is recorded as on the desktop.
#include <emscripten.h>

#include "engine/core/trace.h"
#include "engine/platform/application/haptics.h"

namespace engine {

namespace {
std::vector<Haptics::Request>& History() {
  static std::vector<Haptics::Request> history;
  return history;
}

// The JavaScript below stays out of the formatter, which would split its operators (!== into != =).
// clang-format off
EM_JS(int, web_vibrate, (int ms), {
  if (typeof navigator === 'undefined' || typeof navigator.vibrate !== 'function') return 0;
  try { return navigator.vibrate(ms) ? 1 : 0; } catch (error) { return 0; }
});
// clang-format on

bool g_enabled = true;  // the vibration switch

void Pulse(const char* kind, int ms) {
  if (!g_enabled) return;  // switched off: the request is dropped, not recorded
  // "haptic" when the browser took it; "vibrate" (the fallback) when it has no vibration.
  const char* via = web_vibrate(ms) ? "haptic" : "vibrate";
  History().push_back({kind, via});
  if (Trace::Enabled()) Trace::Write("haptic", {{"request", kind}, {"via", via}});
}
}  // namespace

void Haptics::OpenDevices() {}
void Haptics::CloseDevices() {}

void Haptics::Impact(HapticImpact strength, bool /*allowRumble: a browser has no controller rumble*/) {
  switch (strength) {
    case HapticImpact::Light:
      Pulse("light", 20);
      return;
    case HapticImpact::Medium:
      Pulse("medium", 35);
      return;
    case HapticImpact::Heavy:
      Pulse("heavy", 60);
      return;
  }
}

void Haptics::Vibrate() {
  Pulse("vibrate", 400);
}

void Haptics::SetEnabled(bool enabled) {
  g_enabled = enabled;
}
bool Haptics::IsEnabled() {
  return g_enabled;
}

const std::vector<Haptics::Request>& Haptics::History() {
  return engine::History();
}
void Haptics::ClearHistory() {
  engine::History().clear();
}

}  // namespace engine
