/*
 * Keeps a light listed with the render world while it is enabled.
 */
#include "engine/render/light.h"

#include "engine/render/render_world.h"

namespace engine {

void Light::OnEnable() {
  RenderWorld::Add(this);
}
void Light::OnDisable() {
  RenderWorld::Remove(this);
}

}  // namespace engine
