#pragma once
// Breaks its object when it first touches another collider, then knocks the pieces near the
// contact loose (radius: half the diagonal of its own collider's world box; height 1).
#include "engine/scene/component.h"

namespace KrellScatter {

class ExplodeOnImpactScript : public engine::Component {
 protected:
  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  // Several contacts can begin in one physics step, and the object lives until the end of the
  // frame: break it once.
  bool _scattered = false;
};

}  // namespace KrellScatter
