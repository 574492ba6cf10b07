#pragma once
// The engine's cooperative routines: coroutines hosted by a component and advanced by the frame.
// A routine waits with co_await on the same waits as tasks (NextFrame, WaitForSeconds, EndOfFrame,
// WaitForFixedUpdate, an AsyncOperation) or on a nested routine, which runs to its end first and
// resumes the outer one in the frame it ends. Stopping the routine, disabling or deactivating the
// host, or destroying it stops its routines: they are never resumed again.
//
//   Routine Blink(Ref<Light> light) { while (true) { light->enabled ^= 1; co_await WaitForSeconds(1); } }
//   auto handle = component->StartRoutine(Blink(light));
#include <coroutine>
#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/async_operation.h"
#include "engine/task/scheduler.h"
#include "engine/task/task.h"
#include "engine/task/waits.h"

namespace engine {

class Component;
class Routine;

namespace detail {

// One started routine chain (an outer routine and the nested ones it waits for).
struct RoutineControl {
  Component* host = nullptr;  // cleared when the host stops it
  std::coroutine_handle<> top;
  WaitNodePtr currentWait;
  bool stopped = false;
  bool done = false;
};

void BuryRoutine(std::shared_ptr<RoutineControl> control);  // destroyed at the next safe point
void ReportRoutineFailure(std::exception_ptr error);

struct RoutinePromise {
  Routine get_return_object() noexcept;
  std::suspend_always initial_suspend() noexcept { return {}; }
  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<RoutinePromise> h) noexcept;
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void return_void() noexcept {}
  void unhandled_exception() noexcept { error = std::current_exception(); }

  void TrackWait(WaitNodePtr node) {
    if (control->stopped) node->done = true;  // stopped while running: never resume
    control->currentWait = std::move(node);
  }

  // Tasks resume whoever awaits them and know nothing of stopping; a routine waits for an
  // AsyncOperation or a nested routine instead.
  template <class T>
  void await_transform(Task<T>&&) = delete;
  template <class T>
  void await_transform(Task<T>&) = delete;
  template <class A>
  A&& await_transform(A&& awaitable) noexcept {
    return std::forward<A>(awaitable);
  }

  std::shared_ptr<RoutineControl> control;
  std::coroutine_handle<> continuation;  // the outer routine, when nested
  std::exception_ptr error;
};

}  // namespace detail

class [[nodiscard]] Routine {
 public:
  using promise_type = detail::RoutinePromise;
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, nullptr)) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Destroy();
      h_ = std::exchange(o.h_, nullptr);
    }
    return *this;
  }
  ~Routine() { Destroy(); }

  bool Valid() const { return static_cast<bool>(h_); }

  // Awaiting a nested routine from inside a routine.
  struct NestedAwaiter;
  NestedAwaiter operator co_await() && noexcept;

  // Engine side: hands the frame to a control block.
  Handle Release() { return std::exchange(h_, nullptr); }

 private:
  friend struct detail::RoutinePromise;
  explicit Routine(Handle h) : h_(h) {}
  void Destroy() {
    if (h_) h_.destroy();
    h_ = nullptr;
  }
  Handle h_;
};

struct Routine::NestedAwaiter {
  Routine inner;
  bool await_ready() const noexcept { return !inner.h_; }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<detail::RoutinePromise> outer) noexcept {
    auto& p = inner.h_.promise();
    p.control = outer.promise().control;
    p.continuation = outer;
    return inner.h_;
  }
  void await_resume() {
    if (inner.h_ && inner.h_.promise().error) std::rethrow_exception(inner.h_.promise().error);
  }
};

inline Routine::NestedAwaiter Routine::operator co_await() && noexcept {
  return NestedAwaiter{std::move(*this)};
}

// Names a started routine, for stopping it. Empty when the routine could not start.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<detail::RoutineControl> c) : control_(std::move(c)) {}
  bool IsRunning() const {
    auto c = control_.lock();
    return c && !c->stopped && !c->done;
  }
  bool Valid() const { return !control_.expired(); }
  std::shared_ptr<detail::RoutineControl> Control() const { return control_.lock(); }
  friend bool operator==(const RoutineHandle& a, const RoutineHandle& b) {
    return !a.control_.owner_before(b.control_) && !b.control_.owner_before(a.control_);
  }

 private:
  std::weak_ptr<detail::RoutineControl> control_;
};

namespace detail {
// Hands a routine to a control block for `host` (the component keeps it), then runs it at once up
// to its first wait.
std::shared_ptr<RoutineControl> PrepareRoutine(Routine routine, Component* host);
void RunRoutine(const std::shared_ptr<RoutineControl>& control);
// Stops a chain: its wait is dropped and its frames are destroyed at the next safe point.
void StopRoutine(const std::shared_ptr<RoutineControl>& control);
// Destroys the frames of stopped routines; the engine calls it where no routine runs.
void FlushStoppedRoutines();
}  // namespace detail

}  // namespace engine
