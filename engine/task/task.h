#pragma once
// Task<T>: the engine's asynchronous tasks. A task runs at once up to its first wait and is resumed
// by the frame. It can be awaited (one awaiter), or left running on its own: dropping the Task, or
// calling Forget(), never stops it. A failure that nobody observes goes to the handler for
// unobserved failures. A cancelled task is not a failure.
//
// A member coroutine of an engine object keeps that object's memory alive until it ends, so the
// code may test IsDestroyed() after a wait. Coroutines take their parameters by value.
#include <atomic>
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

  // The continuation slot once the coroutine has finished.
  static void* Finished() {
    static char mark;
    return &mark;
  }

  std::shared_ptr<const Object> keepAlive;
  std::exception_ptr error;
  // The frame's lifetime and its awaiter are kept with atomics, so a task handed to another thread
  // (the dispatcher's EnqueueAsync) may be dropped, forgotten or awaited there while the main thread
  // finishes it: whoever lets go of the last reference destroys the frame, and an awaiter and the
  // finishing coroutine agree through one exchange on the continuation slot.
  std::atomic<void*> continuation{nullptr};  // awaiting coroutine's address, or Finished()
  std::atomic<int> refs{1};                  // Task objects that refer to this frame, plus 1 while it runs
  std::atomic<bool> done{false};
  bool observed = false;
};

template <class Promise>
struct TaskFinalAwaiter {
  bool await_ready() noexcept { return false; }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> h) noexcept {
    Promise& p = h.promise();
    p.keepAlive.reset();
    p.done.store(true, std::memory_order_release);
    if (void* awaiting = p.continuation.exchange(Promise::Finished(), std::memory_order_acq_rel)) {
      // The awaiter holds a reference, so this is never the last one.
      p.refs.fetch_sub(1, std::memory_order_acq_rel);
      return std::coroutine_handle<>::from_address(awaiting);
    }
    if (p.refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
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
  bool IsDone() const { return h_ && h_.promise().done.load(std::memory_order_acquire); }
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
  explicit Task(Handle h) : h_(h) { h_.promise().refs.fetch_add(1, std::memory_order_relaxed); }

  struct Awaiter {
    Handle h;
    bool owns;  // awaiting a temporary: this awaiter holds the frame
    Awaiter(Handle handle, bool own) : h(handle), owns(own) {}
    Awaiter(Awaiter&& o) noexcept : h(std::exchange(o.h, nullptr)), owns(o.owns) {}
    ~Awaiter() {
      if (owns && h) Task(h, Adopt{}).Release();
    }
    bool await_ready() const noexcept { return !h || h.promise().done.load(std::memory_order_acquire); }
    // False (go on at once) when the task finished meanwhile, on another thread.
    bool await_suspend(std::coroutine_handle<> awaiting) noexcept {
      void* expected = nullptr;
      if (h.promise().continuation.compare_exchange_strong(
              expected, awaiting.address(), std::memory_order_acq_rel, std::memory_order_acquire))
        return true;
      assert(expected == promise_type::Finished() && "a task can be awaited by one awaiter only");
      return false;
    }
    decltype(auto) await_resume() {
      assert(h && "co_await of an empty task");
      auto& p = h.promise();
      p.observed = true;
      if (p.error) std::rethrow_exception(p.error);
      if constexpr (!std::is_void_v<T>) return std::move(*p.value);
    }
  };
  struct Adopt {};
  Task(Handle h, Adopt) : h_(h) {}

  void Release() {
    if (!h_) return;
    auto& p = h_.promise();
    // The last reference: the coroutine has finished (it holds one while it runs).
    if (p.refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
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
inline Task<void> CompletedTask() {
  co_return;
}
template <class T>
Task<T> FromResult(T value) {
  co_return value;
}

}  // namespace engine
