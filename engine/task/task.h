#pragma once
// Task<T>: the engine's asynchronous tasks. A task runs at once up to its first wait and is resumed
// by the frame. It can be awaited (one awaiter), or left running on its own: dropping the Task, or
// calling Forget(), never stops it. A failure that nobody observes goes to the handler for
// unobserved failures. A cancelled task is not a failure.
//
// A member coroutine of an engine object keeps that object's memory alive until it ends, so the
// code may test IsDestroyed() after a wait. Coroutines take their parameters by value.
#include <cassert>
#include <concepts>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "engine/core/object.h"
#include "engine/task/cancellation.h"
#include "engine/task/scheduler_access.h"

namespace engine {

template <class T = void>
class Task;

namespace detail {

// Lambda closures are still incomplete inside their own body; only complete types are tested for
// being engine objects.
template <class T, class = void>
struct IsComplete : std::false_type {};
template <class T>
struct IsComplete<T, decltype(void(sizeof(T)))> : std::true_type {};

template <class T>
concept EngineObjectType = IsComplete<T>::value && std::derived_from<T, Object>;

struct TaskPromiseBase {
  TaskPromiseBase() = default;
  // Member coroutines of engine objects: keep the object's memory while the task runs.
  template <class Self, class... Args>
    requires EngineObjectType<std::remove_cvref_t<Self>>
  explicit TaskPromiseBase(Self& self, Args&...) : keepAlive(self.weak_from_this().lock()) {}

  std::suspend_never initial_suspend() noexcept { return {}; }
  void unhandled_exception() noexcept { error = std::current_exception(); }

  bool IsCancellation() const {
    if (!error) return false;
    try {
      std::rethrow_exception(error);
    } catch (const OperationCanceled&) {
      return true;
    } catch (...) {
      return false;
    }
  }

  std::shared_ptr<const Object> keepAlive;
  std::exception_ptr error;
  std::coroutine_handle<> continuation;
  int handles = 0;  // Task objects that refer to this frame
  bool done = false;
  bool observed = false;
};

template <class Promise>
struct TaskFinalAwaiter {
  bool await_ready() noexcept { return false; }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> h) noexcept {
    Promise& p = h.promise();
    p.done = true;
    p.keepAlive.reset();
    if (p.continuation) return p.continuation;
    if (p.handles == 0) {
      // Nobody holds the task: it ran on its own, so a failure is unobserved.
      if (p.error && !p.IsCancellation()) ReportUnobservedFailure(p.error);
      h.destroy();
    }
    return std::noop_coroutine();
  }
  void await_resume() noexcept {}
};

template <class T>
struct TaskPromise : TaskPromiseBase {
  using TaskPromiseBase::TaskPromiseBase;
  Task<T> get_return_object() noexcept;
  TaskFinalAwaiter<TaskPromise> final_suspend() noexcept { return {}; }
  template <class U>
  void return_value(U&& v) {
    value.emplace(std::forward<U>(v));
  }
  std::optional<T> value;
};

template <>
struct TaskPromise<void> : TaskPromiseBase {
  using TaskPromiseBase::TaskPromiseBase;
  Task<void> get_return_object() noexcept;
  TaskFinalAwaiter<TaskPromise> final_suspend() noexcept { return {}; }
  void return_void() noexcept {}
};

}  // namespace detail

template <class T>
class [[nodiscard]] Task {
 public:
  using promise_type = detail::TaskPromise<T>;
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  Task(Task&& other) noexcept : h_(std::exchange(other.h_, nullptr)) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      Release();
      h_ = std::exchange(other.h_, nullptr);
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { Release(); }

  bool Valid() const { return static_cast<bool>(h_); }
  bool IsDone() const { return h_ && h_.promise().done; }
  bool IsFaulted() const { return IsDone() && h_.promise().error && !h_.promise().IsCancellation(); }
  bool IsCanceled() const { return IsDone() && h_.promise().IsCancellation(); }
  bool IsSucceeded() const { return IsDone() && !h_.promise().error; }

  // The failure of a finished task (null when it succeeded); reading it observes it.
  std::exception_ptr Error() const {
    if (!IsDone()) return nullptr;
    h_.promise().observed = true;
    return h_.promise().error;
  }

  // The result of a task that has finished; rethrows its failure.
  decltype(auto) Result() const {
    assert(IsDone() && "Result() of a task that has not finished");
    auto& p = h_.promise();
    p.observed = true;
    if (p.error) std::rethrow_exception(p.error);
    if constexpr (!std::is_void_v<T>) return (*p.value);
  }

  // Lets the task run on its own; a failure goes to the unobserved-failure handler.
  void Forget() { Release(); }

  auto operator co_await() && noexcept { return Awaiter{std::exchange(h_, nullptr), true}; }
  auto operator co_await() & noexcept { return Awaiter{h_, false}; }

 private:
  friend promise_type;
  explicit Task(Handle h) : h_(h) { ++h_.promise().handles; }

  struct Awaiter {
    Handle h;
    bool owns;  // awaiting a temporary: this awaiter holds the frame
    Awaiter(Handle handle, bool own) : h(handle), owns(own) {}
    Awaiter(Awaiter&& o) noexcept : h(std::exchange(o.h, nullptr)), owns(o.owns) {}
    ~Awaiter() {
      if (owns && h) Task(h, Adopt{}).Release();
    }
    bool await_ready() const noexcept { return !h || h.promise().done; }
    void await_suspend(std::coroutine_handle<> awaiting) noexcept {
      assert(!h.promise().continuation && "a task can be awaited by one awaiter only");
      h.promise().continuation = awaiting;
    }
    decltype(auto) await_resume() {
      assert(h && "co_await of an empty task");
      auto& p = h.promise();
      p.observed = true;
      p.continuation = nullptr;
      if (p.error) std::rethrow_exception(p.error);
      if constexpr (!std::is_void_v<T>) return std::move(*p.value);
    }
  };
  struct Adopt {};
  Task(Handle h, Adopt) : h_(h) {}

  void Release() {
    if (!h_) return;
    auto& p = h_.promise();
    if (--p.handles == 0 && p.done && !p.continuation) {
      if (p.error && !p.observed && !p.IsCancellation()) ReportUnobservedFailure(p.error);
      h_.destroy();
    }
    h_ = nullptr;
  }

  Handle h_;
};

namespace detail {
template <class T>
Task<T> TaskPromise<T>::get_return_object() noexcept {
  return Task<T>(std::coroutine_handle<TaskPromise<T>>::from_promise(*this));
}
inline Task<void> TaskPromise<void>::get_return_object() noexcept {
  return Task<void>(std::coroutine_handle<TaskPromise<void>>::from_promise(*this));
}
}  // namespace detail

// A task that has already finished.
inline Task<void> CompletedTask() { co_return; }
template <class T>
Task<T> FromResult(T value) {
  co_return value;
}

}  // namespace engine
