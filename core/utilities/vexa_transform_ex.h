#pragma once
// Helpers on transforms.
#include "engine/scene/transform.h"

namespace VX {

class VexaTransformEx {
 public:
  VexaTransformEx() = delete;

  // Asks the engine to destroy the object of every direct child. Destruction happens at the end
  // of the frame, so the children are still there until then. Returns transform for chaining.
  static engine::Transform& Clear(engine::Transform& transform);
};

}  // namespace VX
