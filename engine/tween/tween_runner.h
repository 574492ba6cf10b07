#pragma once
// Advances every playing tween once a frame by the unscaled frame time. It sits in the engine as
// a system and is added the first time a tween plays. Paused and finished tweens are dropped from
// its list, so idle tweens cost nothing.
#include <memory>
#include <vector>

#include "engine/engine.h"

namespace engine {

namespace detail {
struct TweenState;
}

class TweenRunner : public EngineSystem {
 public:
  // The current engine's runner, added on first use.
  static TweenRunner& Get();

  void Enlist(std::shared_ptr<detail::TweenState> state);
  // Steps every playing tween by `seconds`; tweens that begin playing meanwhile wait for the next call.
  void Advance(double seconds);
  std::size_t PlayingCount() const;

  // Phase 2, before input is delivered: the frame's handlers all see the stepped values.
  void PollInput() override;
  void Shutdown() override;

 private:
  std::vector<std::shared_ptr<detail::TweenState>> playing_;
  bool advancing_ = false;
};

}  // namespace engine
