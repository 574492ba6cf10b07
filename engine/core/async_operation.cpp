/*
 * Finishes a shared state once, running its stored callbacks before it resumes the waiters.
 */
#include "engine/core/async_operation.h"

namespace engine {

void AsyncOperation::OnCompleted(std::function<void()> callback) const {
  if (!state_ || !callback) return;
  if (state_->done)
    callback();
  else
    state_->callbacks.push_back(std::move(callback));
}

void AsyncOperation::Complete() const {
  if (state_->done) return;
  state_->done = true;
  state_->progress = 1.f;
  // Moved out after `done` is set, so a callback that registers another runs it at once and leaves
  // this list alone.
  auto callbacks = std::move(state_->callbacks);
  auto waiters = std::move(state_->waiters);
  for (auto& callback : callbacks) callback();
  for (auto& node : waiters) Scheduler::Resume(node);
}

}  // namespace engine
