/*
 * Creates the singletons' parent object on request and remembers its transform; the static reset
 * drops that reference, so the next `Initialize` makes a new object.
 */
#include "core/singletons/vexa_root_for_singletons.h"

#include "core/boot/static_state.h"
#include "engine/scene/scene_object.h"

engine::Ref<engine::Transform> VexaRootForSingletons::Instance;

namespace {
void ResetRoot() {
  VexaRootForSingletons::Instance.Reset();
}
[[maybe_unused]] const bool kRegistered = (vexa_detail::RegisterStaticReset(&ResetRoot), true);
}  // namespace

void VexaRootForSingletons::Initialize() {
  if (Instance) return;
  Instance = &engine::SceneObject::Create(kRootName)->GetTransform();
}
