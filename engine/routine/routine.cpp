/*
 * Carries a routine chain from its start to the destruction of its frames. PrepareRoutine moves
 * the outermost frame into a control block and RunRoutine starts it. A chain that ends by itself
 * destroys its frame at once; a stopped one waits in the graveyard for FlushStoppedRoutines,
 * because it may be the very code that is running.
 */
#include "engine/routine/routine.h"

#include <vector>

#include "engine/core/log.h"

namespace engine::detail {

namespace {
std::vector<std::shared_ptr<RoutineControl>>& Graveyard() {
  static std::vector<std::shared_ptr<RoutineControl>> graveyard;
  return graveyard;
}
}  // namespace

Routine RoutinePromise::get_return_object() noexcept {
  return Routine(std::coroutine_handle<RoutinePromise>::from_promise(*this));
}

std::coroutine_handle<> RoutinePromise::FinalAwaiter::await_suspend(
    std::coroutine_handle<RoutinePromise> h) noexcept {
  auto& p = h.promise();
  if (p.continuation) return p.continuation;  // nested: the outer routine goes on at once
  // The outermost routine of a chain has ended.
  auto control = p.control;
  if (p.error) ReportRoutineFailure(p.error);
  if (control) {
    control->done = true;
    control->currentWait.reset();
    if (!control->stopped) {
      // Destroying the frame ends the promise as well, so from here only the local control may be
      // used.
      control->top = nullptr;
      h.destroy();
    }
    // A stopped chain is destroyed by the graveyard.
  }
  return std::noop_coroutine();
}

void ReportRoutineFailure(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const OperationCanceled&) {
    // Shutdown or a cancelled wait: not a failure.
  } catch (const std::exception& e) {
    Log::Errorf("a routine failed: {}", e.what());
  } catch (...) {
    Log::Error("a routine failed with an unknown error");
  }
}

void BuryRoutine(std::shared_ptr<RoutineControl> control) {
  Graveyard().push_back(std::move(control));
}

std::shared_ptr<RoutineControl> PrepareRoutine(Routine routine, Component* host) {
  auto handle = routine.Release();
  if (!handle) return nullptr;
  auto control = std::make_shared<RoutineControl>();
  control->host = host;
  control->top = handle;
  // The promise keeps the block alive, but the block holds a bare handle: dropping it does not
  // destroy the frame.
  handle.promise().control = control;
  return control;
}

void RunRoutine(const std::shared_ptr<RoutineControl>& control) {
  if (control->top && !control->stopped) control->top.resume();
}

void StopRoutine(const std::shared_ptr<RoutineControl>& control) {
  if (!control || control->stopped) return;
  control->stopped = true;
  control->host = nullptr;
  if (control->currentWait) control->currentWait->done = true;
  // A chain that ended normally has done set and top null, so nothing is left to bury.
  if (!control->done || control->top) BuryRoutine(control);
}

void FlushStoppedRoutines() {
  auto& graveyard = Graveyard();
  while (!graveyard.empty()) {
    // Destructors in a frame may stop further routines, so the batch is moved out first and the
    // loop repeats until none remain.
    auto batch = std::move(graveyard);
    graveyard.clear();
    for (auto& control : batch) {
      if (auto top = std::exchange(control->top, nullptr)) top.destroy();
    }
  }
}

}  // namespace engine::detail
