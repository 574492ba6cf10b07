#pragma once
// Haptic feedback: light, medium and heavy impacts, and the plain vibration that devices without
// impact feedback fall back to. A window drives SDL's haptic devices or a game controller's
// rumble when one is connected; otherwise (and always when headless) the request falls back to
// a vibration request, which a desktop cannot carry out. Every request is written to the trace
// ("haptic", with its kind and the way it was delivered) and kept in History() for tests.
//
// The player's vibration switch gates every request: while disabled, requests are dropped, with
// no pulse, no trace record and no history entry.
#include <string>
#include <vector>

namespace engine {

enum class HapticImpact { Light, Medium, Heavy };

class Haptics {
 public:
  struct Request {
    std::string kind;  // "light", "medium", "heavy" or "vibrate"
    std::string via;   // "haptic", "rumble" or "vibrate" (the fallback)
  };

  // An impact; `allowRumble` false skips controller rumble (the hero's hits use the device's own
  // haptics or nothing but the fallback).
  static void Impact(HapticImpact strength, bool allowRumble = true);
  static void Vibrate();

  // Opens SDL's haptic and controller subsystems (windowed runs only). Safe to call twice.
  static void OpenDevices();
  static void CloseDevices();

  // The vibration switch; enabled unless set (process-wide, like the devices).
  static void SetEnabled(bool enabled);
  static bool IsEnabled();

  static const std::vector<Request>& History();
  static void ClearHistory();
};

}  // namespace engine
