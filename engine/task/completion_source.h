#pragma once
// A task completed by hand: SetResult or SetException finishes the task that GetTask returned, and
// its awaiter resumes inside that call.
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

#include "engine/task/task.h"

namespace engine {

namespace detail {
template <class T>
struct CompletionState {
  bool done = false;
  std::exception_ptr error;
  std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
  std::coroutine_handle<> waiter;
};

template <class T>
struct CompletionAwaiter {
  std::shared_ptr<CompletionState<T>> state;
  bool await_ready() const noexcept { return state->done; }
  void await_suspend(std::coroutine_handle<> h) noexcept { state->waiter = h; }
  decltype(auto) await_resume() {
    if (state->error) std::rethrow_exception(state->error);
    if constexpr (!std::is_void_v<T>) return std::move(*state->value);
  }
};
}  // namespace detail

template <class T = void>
class CompletionSource {
 public:
  CompletionSource() : state_(std::make_shared<detail::CompletionState<T>>()) {}

  // The task that finishes when this source does. Call once.
  Task<T> GetTask() const { return Await(state_); }

  bool IsCompleted() const { return state_->done; }

  template <class U = T>
  requires(!std::is_void_v<U>) bool TrySetResult(U value) {
    if (state_->done) return false;
    state_->value.emplace(std::move(value));
    Finish();
    return true;
  }
  bool TrySetResult() requires std::is_void_v<T> {
    if (state_->done) return false;
    Finish();
    return true;
  }
  bool TrySetException(std::exception_ptr error) {
    if (state_->done) return false;
    state_->error = std::move(error);
    Finish();
    return true;
  }
  bool TrySetCanceled() { return TrySetException(std::make_exception_ptr(OperationCanceled())); }

 private:
  static Task<T> Await(std::shared_ptr<detail::CompletionState<T>> state) {
    // A named awaiter, not a temporary inside "co_return co_await": g++ 12 destroys such a
    // temporary twice.
    detail::CompletionAwaiter<T> awaiter{std::move(state)};
    if constexpr (std::is_void_v<T>) {
      co_await awaiter;
    } else {
      auto value = co_await awaiter;
      co_return value;
    }
  }
  void Finish() {
    state_->done = true;
    if (auto w = std::exchange(state_->waiter, nullptr)) w.resume();
  }
  std::shared_ptr<detail::CompletionState<T>> state_;
};

}  // namespace engine
