#pragma once
// Runs routines strictly one after another: each queued routine starts only once the one before it
// has ended (in that same frame), so queued work never overlaps.
//
//   VexaCoroutine::AddCoroutineToQueue(SaveScreenshot(path));
#include <deque>

#include "core/singletons/vexa_singleton.h"
#include "engine/routine/routine.h"

class VexaCoroutineQueue : public VexaSingleton<VexaCoroutineQueue> {
 public:
  // Appends `routine`; it starts after every routine queued before it has ended.
  void AddCoroutine(engine::Routine routine);
  // Routines waiting to start (the running one is no longer queued).
  std::size_t QueuedCount() const { return _coroutineQueue.size(); }

 protected:
  // Calls the base, then starts the queue loop.
  void OnCreate() override;
  // Calls the base, then restarts the loop if it is not running: disabling the component stopped
  // it, or it ended at once because the type was still shutting down when OnCreate ran (the base
  // OnEnable is what clears that state).
  void OnEnable() override;

 private:
  engine::Routine RunQueue();
  void StartLoop();

  std::deque<engine::Routine> _coroutineQueue;
  engine::RoutineHandle _loop;
};
