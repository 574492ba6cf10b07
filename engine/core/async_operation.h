#pragma once
// An engine request that finishes in a later frame (a scene load, a resource load). It can be
// polled, given completion callbacks, or awaited by tasks and routines.
#include <coroutine>
#include <functional>
#include <memory>
#include <vector>

#include "engine/task/scheduler.h"
#include "engine/task/waits.h"

namespace engine {

class AsyncOperation {
 public:
  struct State {
    bool done = false;
    float progress = 0;
    std::vector<std::function<void()>> callbacks;
    std::vector<WaitNodePtr> waiters;
  };

  AsyncOperation() : state_(std::make_shared<State>()) {}

  bool IsValid() const { return state_ != nullptr; }
  bool IsDone() const { return state_ && state_->done; }
  float Progress() const { return state_ ? state_->progress : 0.f; }
  // Runs at completion, or at once when already complete.
  void OnCompleted(std::function<void()> callback) const;

  // Engine side.
  void SetProgress(float progress) const { state_->progress = progress; }
  void Complete() const;

  struct Awaiter : detail::WaitBase {
    std::shared_ptr<State> state;
    explicit Awaiter(std::shared_ptr<State> s) : WaitBase({}), state(std::move(s)) {}
    bool await_ready() const noexcept { return !state || state->done; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
      auto [node, lane] = Prepare(h);
      (void)lane;
      state->waiters.push_back(node);
    }
  };
  Awaiter operator co_await() const { return Awaiter(state_); }

 private:
  std::shared_ptr<State> state_;
};

}  // namespace engine
