#pragma once
// A float animated between two values over a duration, on the host's unscaled clock, so it keeps
// running while the game's time scale is 0 (pause menus, tutorial hints).
//
//   fade_ = Tween::Float(0.f, 1.f, 0.25, [g](float v) { g->alpha = v; });
//   fade_.OnPlay([] { ... });   // every time it starts playing
//   fade_.Restart();            // from 0 again, whatever it was doing
//
// A new tween waits at its beginning until Play or Restart: screens build their fades once and
// replay them. After completing it stays alive (paused at its end) until Release or until the
// handle goes away. The value is applied in the frame's "tweens" step, before input is delivered
// and before any per-frame handler, so handlers see this frame's value.
#include <functional>
#include <memory>

#include "engine/tween/ease.h"

namespace engine {

namespace detail {
struct TweenState;
}

class Tween {
 public:
  using Callback = std::function<void()>;
  using Setter = std::function<void(float value)>;

  Tween() = default;  // empty: every call does nothing
  ~Tween();
  Tween(Tween&& other) noexcept;
  Tween& operator=(Tween&& other) noexcept;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // `seconds` of unscaled time; 0 completes as soon as it plays. `setter` gets every step's value.
  static Tween Float(float from, float to, double seconds, Setter setter, Ease ease = Ease::Linear);

  // Runs when a run begins from the beginning (first Play, every Restart).
  Tween& OnStart(Callback callback);
  // Runs every time it starts playing: first Play, Play after Pause, every Restart.
  Tween& OnPlay(Callback callback);
  // Runs when the end is reached, by time or by Complete.
  Tween& OnComplete(Callback callback);

  // Plays on from where it is. Does nothing while playing or once complete (use Restart).
  void Play();
  // Stops where it is; Play goes on from there.
  void Pause();
  // Back to the beginning (the start value is applied at once) and playing.
  void Restart();
  // Jumps to the end: the end value is applied and completion runs. Nothing when already complete.
  void Complete();
  // Stops for good: no callback runs again and every later call does nothing.
  void Release();

  bool Valid() const;  // made by Float and not released
  bool IsPlaying() const;
  bool IsComplete() const;
  float Value() const;  // the last value applied (the start value before the first step)
  double ElapsedSeconds() const;
  double DurationSeconds() const;

 private:
  explicit Tween(std::shared_ptr<detail::TweenState> state) : state_(std::move(state)) {}
  std::shared_ptr<detail::TweenState> state_;
};

}  // namespace engine
