#pragma once
// The host of routines started on behalf of code that has no scene object of its own (static
// utilities, services). The boot creates it under the singleton root; `VexaCoroutine` is the usual
// way in.
//
// Its routines stop when the host is disabled or destroyed (with its scene, or at quit).
#include <functional>
#include <utility>

#include "core/singletons/vexa_singleton.h"
#include "engine/routine/routine.h"

class VexaCoroutines : public VexaSingleton<VexaCoroutines> {
 public:
  // Starts `routine` on this component; it runs at once up to its first wait.
  engine::RoutineHandle MonoStartCoroutine(engine::Routine routine) {
    return StartRoutine(std::move(routine));
  }
  // Stops the routine that `handle` names, if this component runs it.
  void Stop(const engine::RoutineHandle& handle) { StopRoutine(handle); }

  // Starts a routine that waits once for `instruction` (any wait a routine can await: EndOfFrame(),
  // WaitForFixedUpdate(), WaitForSeconds(s), an AsyncOperation, ...) and then runs `action`.
  template <class Instruction>
  engine::RoutineHandle StartInstruction(Instruction instruction, std::function<void()> action) {
    return MonoStartCoroutine(RunActionAfterInstruction(std::move(instruction), std::move(action)));
  }

  template <class Instruction>
  static engine::Routine RunActionAfterInstruction(Instruction instruction, std::function<void()> action) {
    co_await std::move(instruction);
    if (action) action();
  }
};
