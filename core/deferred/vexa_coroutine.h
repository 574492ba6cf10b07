#pragma once
// Deferred work for code without a scene object of its own: routines run on the `VexaCoroutines`
// host, queued routines on `VexaCoroutineQueue`, and actions after a wait.
//
//   VexaCoroutine::WaitForSeconds(1.5f, [] { ShowHint(); });   // 1.5 s of scaled game time
//   VexaCoroutine::WaitForEndOfFrame([] { CaptureScreen(); });  // after this frame's rendering
//
// The host is read through `VexaCoroutines::Instance()`, which creates it (at the top of the active
// scene) if the boot has not. While the host is shutting down (destroyed, or the application quits)
// there is none: the routine or action is dropped and the handle is empty.
#include <functional>

#include "engine/routine/routine.h"

class VexaCoroutine {
 public:
  VexaCoroutine() = delete;

  // Starts `routine` on the host; the handle names it for Stop.
  static engine::RoutineHandle Start(engine::Routine routine);
  // Stops the routine that `handle` names (a handle from Start or one of the waits below).
  static void Stop(const engine::RoutineHandle& handle);
  // Appends `routine` to the queue of routines that run one after another.
  static void AddCoroutineToQueue(engine::Routine routine);

  // Runs `action` at the end of the current frame (after rendering); called from the end-of-frame
  // phase itself, at the end of the next frame.
  static engine::RoutineHandle WaitForEndOfFrame(std::function<void()> action);
  // Runs `action` after the next physics step.
  static engine::RoutineHandle WaitForFixedUpdate(std::function<void()> action);
  // Runs `action` after `seconds` of scaled game time (it does not advance while the time scale is 0).
  static engine::RoutineHandle WaitForSeconds(float seconds, std::function<void()> action);
  // As WaitForSeconds, the seconds drawn now from the shared generator between `min` and `max`,
  // both included.
  static engine::RoutineHandle WaitForSecondsRandom(float min, float max, std::function<void()> action);
};
