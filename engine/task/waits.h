#pragma once
// What tasks and routines wait for. Each wait names the phase of the frame in which it resumes
// (the update phase unless given) and may take a cancellation token.
//
//   co_await NextFrame();                      // the next frame's update phase
//   co_await Frames(5, Phase::Update);         // five frames later
//   co_await Delay(250, DelayKind::Real);      // 250 ms of host clock, tested in the update phase
//   co_await WaitUntil([&] { return ready; }); // tested each frame; at once when already true
//   co_await EndOfFrame();                     // after rendering, this frame
//   co_await NextFixedStep();                  // after the next physics step
//   co_await Yield(Phase::Late);               // the next time that phase runs (maybe this frame)
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/task/cancellation.h"
#include "engine/task/scheduler.h"
#include "engine/task/scheduler_access.h"

namespace engine {

namespace detail {

// Routines resume in their own lane; their promise says so and tracks the wait for Stop.
template <class P>
concept RoutinePromiseLike = requires(P& p) {
  p.TrackWait(std::declval<WaitNodePtr>());
};

template <class P>
Lane LaneOf(std::coroutine_handle<P> h, const WaitNodePtr& node) {
  if constexpr (RoutinePromiseLike<P>) {
    h.promise().TrackWait(node);
    return Lane::Routine;
  } else {
    (void)h;
    (void)node;
    return Lane::Task;
  }
}

// The common part: a node to resume, a token, and the rethrow of cancellation on resume.
class WaitBase {
 public:
  explicit WaitBase(CancellationToken token) : token_(std::move(token)) {}
  bool await_ready() const noexcept { return false; }
  void await_resume() const {
    if (node_ && (node_->cancelled || node_->abandoned)) throw OperationCanceled();
    token_.ThrowIfCancellationRequested();
  }

 protected:
  template <class P>
  std::pair<WaitNodePtr, Lane> Prepare(std::coroutine_handle<P> h) {
    node_ = MakeWaitNode();
    node_->handle = h;
    node_->token = token_;
    return {node_, LaneOf(h, node_)};
  }
  CancellationToken token_;
  WaitNodePtr node_;
};

}  // namespace detail

class Frames : public detail::WaitBase {
 public:
  explicit Frames(int count, Phase phase = Phase::Update, CancellationToken token = {})
      : WaitBase(std::move(token)), count_(count), phase_(phase) {}
  bool await_ready() const noexcept { return count_ <= 0 && !token_.IsCancellationRequested(); }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    auto [node, lane] = Prepare(h);
    detail::CurrentScheduler().AddFrameWait(phase_, lane, detail::CurrentFrame() + count_, node);
  }

 private:
  int count_;
  Phase phase_;
};

inline Frames NextFrame(Phase phase = Phase::Update, CancellationToken token = {}) {
  return Frames(1, phase, std::move(token));
}

class Delay : public detail::WaitBase {
 public:
  // `delayMs` milliseconds on the chosen clock.
  explicit Delay(double delayMs, DelayKind kind = DelayKind::Scaled, Phase phase = Phase::Update,
                 CancellationToken token = {})
      : WaitBase(std::move(token)), seconds_(delayMs / 1000.0), kind_(kind), phase_(phase) {}
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    auto [node, lane] = Prepare(h);
    double now = kind_ == DelayKind::Scaled ? detail::ScaledNow() : detail::RealNow();
    detail::CurrentScheduler().AddDelay(phase_, lane, kind_, now + seconds_, node);
  }

 private:
  double seconds_;
  DelayKind kind_;
  Phase phase_;
};

// Seconds of scaled game time (stops while the time scale is 0).
inline Delay WaitForSeconds(double seconds, CancellationToken token = {}) {
  return Delay(seconds * 1000.0, DelayKind::Scaled, Phase::Update, std::move(token));
}
// Seconds of host clock (runs during pause).
inline Delay WaitForSecondsRealtime(double seconds, CancellationToken token = {}) {
  return Delay(seconds * 1000.0, DelayKind::Real, Phase::Update, std::move(token));
}

class WaitUntil : public detail::WaitBase {
 public:
  explicit WaitUntil(std::function<bool()> predicate, Phase phase = Phase::Update,
                     CancellationToken token = {})
      : WaitBase(std::move(token)), predicate_(std::move(predicate)), phase_(phase) {}
  bool await_ready() const {
    if (token_.IsCancellationRequested()) return false;
    return predicate_();
  }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    auto [node, lane] = Prepare(h);
    detail::CurrentScheduler().AddCondition(phase_, lane, predicate_, node);
  }

 private:
  std::function<bool()> predicate_;
  Phase phase_;
};

// Waits until the condition becomes false.
inline WaitUntil WaitWhile(std::function<bool()> predicate, Phase phase = Phase::Update,
                           CancellationToken token = {}) {
  return WaitUntil([p = std::move(predicate)] { return !p(); }, phase, std::move(token));
}

class Yield : public detail::WaitBase {
 public:
  explicit Yield(Phase phase = Phase::Update, CancellationToken token = {})
      : WaitBase(std::move(token)), phase_(phase) {}
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    auto [node, lane] = Prepare(h);
    detail::CurrentScheduler().AddYield(phase_, lane, node);
  }

 private:
  Phase phase_;
};

// The end of the current frame (after rendering); registered in the end-of-frame phase itself, the
// next frame's end.
inline Yield EndOfFrame(CancellationToken token = {}) {
  return Yield(Phase::EndOfFrame, std::move(token));
}

class NextFixedStep : public detail::WaitBase {
 public:
  explicit NextFixedStep(CancellationToken token = {}) : WaitBase(std::move(token)) {}
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    auto [node, lane] = Prepare(h);
    detail::CurrentScheduler().AddAfterPhysics(lane, node);
  }
};
inline NextFixedStep WaitForFixedUpdate(CancellationToken token = {}) {
  return NextFixedStep(std::move(token));
}

}  // namespace engine
