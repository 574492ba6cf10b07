#pragma once
// Game time as the running code sees it. Read through the static accessors; the engine writes it.
#include <cstdint>

namespace engine {

struct TimeState {
  double time = 0;               // seconds of scaled game time since start (at the frame's start)
  double deltaTime = 0;          // scaled seconds of this frame
  double unscaledTime = 0;       // seconds of host clock since start, frame-stamped
  double unscaledDeltaTime = 0;  // host clock seconds of this frame
  double smoothDeltaTime = 0;    // a smoothed deltaTime, for displays
  double fixedTime = 0;          // scaled time of the current or last fixed step
  double timeScale = 1;          // 0 freezes game time (pause, tutorial hint)
  std::int64_t frameCount = 0;   // frames begun since start; 0 before the first frame
  bool inFixedStep = false;      // true while fixed-step work runs (deltaTime is then the step)
};

class Time {
 public:
  static float time();
  static float deltaTime();  // the fixed step while inside a fixed step
  static float unscaledTime();
  static float unscaledDeltaTime();
  static float smoothDeltaTime();
  static float fixedDeltaTime();
  static float fixedTime();
  static float timeScale();
  static void SetTimeScale(float scale);
  // Host clock since the engine started, read now (not frame-stamped); simulated when headless.
  static double realtimeSinceStartup();
  static std::int64_t frameCount();
  static bool inFixedTimeStep();

  // Double precision for the engine's own schedulers.
  static double TimeD();
  static double UnscaledTimeD();
};

}  // namespace engine
