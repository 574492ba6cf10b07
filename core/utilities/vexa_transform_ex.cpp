#include "core/utilities/vexa_transform_ex.h"

#include <vector>

#include "engine/engine.h"
#include "engine/scene/scene_object.h"

namespace VX {

engine::Transform& VexaTransformEx::Clear(engine::Transform& transform) {
  // A copy of the list: destruction is queued, but the walk should not depend on that.
  const std::vector<engine::Transform*> children = transform.Children();
  for (engine::Transform* child : children) engine::Destroy(&child->GetSceneObject());
  return transform;
}

}  // namespace VX
