/*
 * Forwards deferred work to two singleton components: single routines and waits go to the
 * coroutine host, queued routines to the queue. Each call looks its singleton up afresh and gives
 * up quietly when there is none. The wait functions differ only in the instruction they pass to
 * one shared helper.
 */
#include "core/deferred/vexa_coroutine.h"

#include <utility>

#include "core/deferred/vexa_coroutine_queue.h"
#include "core/deferred/vexa_coroutines.h"
#include "engine/platform/application/random.h"
#include "engine/task/waits.h"

engine::RoutineHandle VexaCoroutine::Start(engine::Routine routine) {
  VexaCoroutines* host = VexaCoroutines::Instance();
  if (host == nullptr) return {};
  return host->MonoStartCoroutine(std::move(routine));
}

void VexaCoroutine::Stop(const engine::RoutineHandle& handle) {
  // Stopping never creates the host: with none there is nothing running to stop.
  if (!VexaCoroutines::HasInstance()) return;
  VexaCoroutines::Instance()->Stop(handle);
}

void VexaCoroutine::AddCoroutineToQueue(engine::Routine routine) {
  VexaCoroutineQueue* queue = VexaCoroutineQueue::Instance();
  // The routine is destroyed unrun here, and with no return value the caller is not told.
  if (queue == nullptr) return;
  queue->AddCoroutine(std::move(routine));
}

namespace {
// The host wraps instruction and action in one routine; an empty action still waits, then does
// nothing.
template <class Instruction>
engine::RoutineHandle After(Instruction instruction, std::function<void()> action) {
  VexaCoroutines* host = VexaCoroutines::Instance();
  if (host == nullptr) return {};
  return host->StartInstruction(std::move(instruction), std::move(action));
}
}  // namespace

engine::RoutineHandle VexaCoroutine::WaitForEndOfFrame(std::function<void()> action) {
  return After(engine::EndOfFrame(), std::move(action));
}

engine::RoutineHandle VexaCoroutine::WaitForFixedUpdate(std::function<void()> action) {
  return After(engine::WaitForFixedUpdate(), std::move(action));
}

engine::RoutineHandle VexaCoroutine::WaitForSeconds(float seconds, std::function<void()> action) {
  return After(engine::WaitForSeconds(seconds), std::move(action));
}

engine::RoutineHandle VexaCoroutine::WaitForSecondsRandom(float min, float max,
                                                          std::function<void()> action) {
  // The draw comes before the host lookup, so it advances the shared generator even when no host
  // exists and the action is dropped.
  return WaitForSeconds(engine::Random::Range(min, max), std::move(action));
}
