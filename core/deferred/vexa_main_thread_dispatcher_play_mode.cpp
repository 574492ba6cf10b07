#include "core/deferred/vexa_main_thread_dispatcher_play_mode.h"

#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <utility>

#include "core/boot/static_state.h"
#include "engine/task/completion_source.h"
#include "engine/task/waits.h"

namespace {

// Created at program start, before any thread can produce work; it lives for the whole process
// (across engines), so tests clear it with the framework's other statics.
struct ActionQueue {
  std::recursive_mutex lock;
  std::deque<VexaMainThreadDispatcherPlayMode::Action> actions;
};
ActionQueue Actions;

void ClearActions() {
  std::deque<VexaMainThreadDispatcherPlayMode::Action> dropped;
  {
    std::lock_guard guard(Actions.lock);
    dropped.swap(Actions.actions);
  }
  // `dropped` (and whatever the actions hold) goes here, outside the lock.
}
[[maybe_unused]] const bool kRegistered = (vexa_detail::RegisterStaticReset(&ClearActions), true);

// Runs `action` in its first step, completes the task with the outcome, and ends one frame later.
engine::Routine RunAndComplete(VexaMainThreadDispatcherPlayMode::Action action,
                               engine::CompletionSource<void> source) {
  std::exception_ptr failure;
  try {
    if (action) action();
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    source.TrySetException(failure);
  } else {
    source.TrySetResult();
  }
  co_await engine::NextFrame();
}

}  // namespace

void VexaMainThreadDispatcherPlayMode::Enqueue(Action action) {
  std::lock_guard guard(Actions.lock);
  Actions.actions.push_back(std::move(action));
}

void VexaMainThreadDispatcherPlayMode::Enqueue(engine::Routine routine) {
  // Routines move only; the action (copyable, as actions are) shares the one routine.
  auto shared = std::make_shared<engine::Routine>(std::move(routine));
  Enqueue([shared] {
    // Runs inside the drain, on the main thread, where reading the instance is allowed.
    if (VexaMainThreadDispatcherPlayMode* dispatcher = Instance())
      dispatcher->StartRoutine(std::move(*shared));
  });
}

engine::Task<void> VexaMainThreadDispatcherPlayMode::EnqueueAsync(Action action) {
  engine::CompletionSource<void> source;
  engine::Task<void> task = source.GetTask();
  Enqueue(RunAndComplete(std::move(action), source));
  return task;
}

std::size_t VexaMainThreadDispatcherPlayMode::PendingCount() {
  std::lock_guard guard(Actions.lock);
  return Actions.actions.size();
}

void VexaMainThreadDispatcherPlayMode::OnUpdate() {
  // Held for the whole drain; released on the way out when an action throws, and the throw goes on
  // to the engine, which reports it.
  std::lock_guard guard(Actions.lock);
  while (!Actions.actions.empty()) {
    Action action = std::move(Actions.actions.front());
    Actions.actions.pop_front();
    if (action) action();
  }
}
