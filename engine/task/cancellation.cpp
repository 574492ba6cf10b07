/*
 * Tokens add callbacks to the state they share with their source, and the source's first Cancel
 * runs them in order.
 */
#include "engine/task/cancellation.h"

#include <algorithm>

namespace engine {

std::uint64_t CancellationToken::Register(std::function<void()> callback) const {
  if (!state_) return 0;
  if (state_->cancelled) {
    callback();
    return 0;
  }
  auto id = state_->nextId++;
  state_->callbacks.emplace_back(id, std::move(callback));
  return id;
}

void CancellationToken::Unregister(std::uint64_t id) const {
  if (!state_ || id == 0) return;
  std::erase_if(state_->callbacks, [id](const auto& entry) { return entry.first == id; });
}

void CancellationTokenSource::Cancel() {
  if (state_->cancelled) return;
  state_->cancelled = true;
  // Moved out first because a callback may call Unregister, which would otherwise erase from the
  // vector being walked.
  auto callbacks = std::move(state_->callbacks);
  state_->callbacks.clear();
  for (auto& [id, callback] : callbacks) callback();
}

}  // namespace engine
