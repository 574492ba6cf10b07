#include "engine/tween/tween_runner.h"

#include <algorithm>

#include "engine/tween/tween_state.h"

namespace engine {

TweenRunner& TweenRunner::Get() {
  return Engine::Current().Tweens();
}

void TweenRunner::Enlist(std::shared_ptr<detail::TweenState> state) {
  // A tween paused and played again before the sweep is still listed; a second entry would step it
  // twice per call.
  if (state->enlisted) return;
  state->enlisted = true;
  playing_.push_back(std::move(state));
}

void TweenRunner::Advance(double seconds) {
  if (playing_.empty()) return;
  advancing_ = true;
  // Index walk over the count at the start: callbacks may enlist more, which wait for the next frame.
  const std::size_t count = playing_.size();
  for (std::size_t i = 0; i < count; ++i) {
    std::shared_ptr<detail::TweenState> state = playing_[i];  // kept alive through its callbacks
    state->Step(seconds);
  }
  advancing_ = false;
  // Removal waits until the walk is over, since erasing earlier would shift the indexes. Clearing
  // `enlisted` lets a later Play add the tween again.
  std::erase_if(playing_, [](const std::shared_ptr<detail::TweenState>& s) {
    bool drop = !s->playing || s->released;
    if (drop) s->enlisted = false;
    return drop;
  });
}

std::size_t TweenRunner::PlayingCount() const {
  return static_cast<std::size_t>(std::count_if(playing_.begin(), playing_.end(),
                                                [](const auto& s) { return s->playing && !s->released; }));
}

void TweenRunner::Shutdown() {
  for (auto& s : playing_) s->enlisted = false;
  playing_.clear();
}

}  // namespace engine
