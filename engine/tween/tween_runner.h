#pragma once
// Advances every playing tween once a frame by the unscaled frame time, in the frame's own
// "tweens" step (after the devices are read, before input is delivered, so that the frame's
// handlers all see the stepped values). One of the engine's own systems, made with the engine.
// Paused and finished tweens are dropped from its list, so idle tweens cost nothing.
#include <memory>
#include <vector>

#include "engine/engine.h"

namespace engine {

namespace detail {
struct TweenState;
}

class TweenRunner : public EngineSystem {
 public:
  // The current engine's runner.
  static TweenRunner& Get();

  void Enlist(std::shared_ptr<detail::TweenState> state);
  // Steps every playing tween by `seconds`; tweens that begin playing meanwhile wait for the next call.
  void Advance(double seconds);
  std::size_t PlayingCount() const;

  void Shutdown() override;

 private:
  std::vector<std::shared_ptr<detail::TweenState>> playing_;
  bool advancing_ = false;
};

}  // namespace engine
