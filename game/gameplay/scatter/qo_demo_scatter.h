#pragma once
// The scatter demo's driver: a left click on an object breaks it and knocks the pieces around the
// hit point loose; Z builds the demo scene afresh.
#include <glm/glm.hpp>

#include "engine/routine/routine.h"
#include "engine/scene/component.h"

class QoDemoScatter : public engine::Component {
 public:
  static constexpr int kMaxTimeMs = 20;          // per-frame budget of a demo job
  static constexpr float kTargetArea = 0.8f;     // bigger pieces than the default
  static constexpr float kExplodeRadius = 1.5f;  // units around the hit
  static constexpr float kExplodeHeight = 10.f;  // the loosening capsule reaches this far up

 protected:
  void OnUpdate() override;

 private:
  void Reload();
  // One frame after the pieces exist (so they are in the physics world), knock them loose.
  engine::Routine ExplodeNextFrame(glm::vec3 hitPoint);
};
