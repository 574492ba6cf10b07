#pragma once
// Hands work from other threads (platform service callbacks, background timers and tasks) to the
// main thread: actions appended here run in the dispatcher's next per-frame update, on the main
// thread, in the order their appends took the lock.
//
//   // on any thread:
//   VexaMainThreadDispatcherPlayMode::Enqueue([result] { KoUi::Instance()->ShowReward(result); });
//
// The boot creates the dispatcher under the singleton root. The enqueue operations only touch the
// static queue, so they are static members (still callable as `Instance()->Enqueue(...)` on the
// main thread); reading `Instance()` itself is main-thread only.
//
// The main thread holds the lock for a whole drain, so producers wait while queued actions run, and
// an action must never wait for a producer that is itself trying to enqueue (a deadlock). The lock
// is re-entrant: an action may enqueue more work, which runs in the same drain.
#include <cstddef>
#include <functional>

#include "core/singletons/vexa_singleton.h"
#include "engine/routine/routine.h"
#include "engine/task/task.h"

class VexaMainThreadDispatcherPlayMode : public VexaSingleton<VexaMainThreadDispatcherPlayMode> {
 public:
  using Action = std::function<void()>;

  // Any thread. Appends `action` (an empty one is taken out and skipped).
  static void Enqueue(Action action);
  // Any thread. Appends an action that starts `routine` on the dispatcher component.
  static void Enqueue(engine::Routine routine);
  // Any thread. The task completes successfully in the frame in which `action` ran on the main
  // thread (the next frame at the earliest), or fails with the error the action raised. The task
  // itself is an engine task: await, inspect and drop it on the main thread only.
  static engine::Task<void> EnqueueAsync(Action action);

  // Actions waiting for the next drain (for tests and tools; any thread).
  static std::size_t PendingCount();

 protected:
  // Drains the queue: every action, including ones enqueued while it runs. An action that fails
  // ends this drain (the engine reports the failure); the actions behind it run in the next frame.
  void OnUpdate() override;
};
