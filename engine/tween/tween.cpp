/*
 * Drives a float from start to end through a state shared by the handle and the runner. Play
 * enlists the state, the runner then calls Step, and Step applies eased values until Finish
 * applies the end value and reports completion. Setters and callbacks may pause, restart or
 * release the tween midway, so the flags are checked again after them.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <stdexcept>

#include "engine/tween/tween_runner.h"
#include "engine/tween/tween_state.h"

namespace engine {

namespace detail {

void TweenState::Apply(float v) {
  value = v;
  if (setter) setter(v);
}

void TweenState::Finish() {
  // Set before the setter runs; set afterwards, these would overwrite a Restart made inside it.
  playing = false;
  complete = true;
  elapsed = duration;
  Apply(to);
  // The setter may have restarted or released it; completion belongs to this run only.
  if (complete && !released && onComplete) onComplete();
}

void TweenState::Step(double seconds) {
  if (!playing || released) return;
  // With a duration of 0.25, 0.24 elapsed plus a step of 0.016 is capped at 0.25 and finishes.
  elapsed = std::min(elapsed + seconds, duration);
  if (elapsed >= duration) {
    Finish();
    return;
  }
  Apply(Evaluate(ease, from, to, static_cast<float>(elapsed / duration)));
}

}  // namespace detail

namespace {
// Runs a callback unless the tween was released meanwhile.
void Fire(detail::TweenState& s, const std::function<void()>& callback) {
  if (!s.released && callback) callback();
}
}  // namespace

Tween::~Tween() {
  Release();
}

Tween::Tween(Tween&& other) noexcept : state_(std::move(other.state_)) {}

Tween& Tween::operator=(Tween&& other) noexcept {
  if (this != &other) {
    Release();
    state_ = std::move(other.state_);
  }
  return *this;
}

Tween Tween::Float(float from, float to, double seconds, Setter setter, Ease ease) {
  // Written as a negation so that NaN is rejected too.
  if (!(seconds >= 0)) throw std::invalid_argument("a tween's duration must be 0 or more seconds");
  auto state = std::make_shared<detail::TweenState>();
  state->from = from;
  state->to = to;
  state->duration = seconds;
  state->ease = ease;
  state->setter = std::move(setter);
  state->value = from;
  return Tween(std::move(state));
}

Tween& Tween::OnStart(Callback callback) {
  if (state_) state_->onStart = std::move(callback);
  return *this;
}
Tween& Tween::OnPlay(Callback callback) {
  if (state_) state_->onPlay = std::move(callback);
  return *this;
}
Tween& Tween::OnComplete(Callback callback) {
  if (state_) state_->onComplete = std::move(callback);
  return *this;
}

void Tween::Play() {
  auto s = state_;  // a callback may drop this handle
  if (!s || s->released || s->playing || s->complete) return;
  s->playing = true;
  TweenRunner::Get().Enlist(s);
  bool beginning = !s->started;
  if (beginning) {
    s->started = true;
    s->Apply(s->from);
    Fire(*s, s->onStart);
  }
  Fire(*s, s->onPlay);
  // A tween of zero length finishes within Play instead of waiting for a step, unless a callback
  // above paused or released it.
  if (s->playing && !s->released && s->duration <= 0) s->Finish();
}

void Tween::Pause() {
  if (state_) state_->playing = false;
}

void Tween::Restart() {
  auto s = state_;
  if (!s || s->released) return;
  s->elapsed = 0;
  s->complete = false;
  s->started = false;
  // Play returns early while `playing` or `complete` is set, and applies the start value only when
  // `started` is false, hence these resets.
  s->playing = false;
  Play();
}

void Tween::Complete() {
  auto s = state_;
  if (!s || s->released || s->complete) return;
  s->Finish();
}

void Tween::Release() {
  if (!state_) return;
  // The runner may hold this state until its next sweep; the flag makes Step skip it meanwhile.
  state_->released = true;
  state_->playing = false;
  state_.reset();
}

bool Tween::Valid() const {
  return state_ && !state_->released;
}
bool Tween::IsPlaying() const {
  return Valid() && state_->playing;
}
bool Tween::IsComplete() const {
  return Valid() && state_->complete;
}
float Tween::Value() const {
  return state_ ? state_->value : 0.f;
}
double Tween::ElapsedSeconds() const {
  return state_ ? state_->elapsed : 0.0;
}
double Tween::DurationSeconds() const {
  return state_ ? state_->duration : 0.0;
}

}  // namespace engine
