/*
 * Hands the owning scene object to the engine's destroy call whenever it is enabled.
 */
#include "core/utilities/vexa_destroy_on_start.h"

#include "engine/engine.h"

namespace Vexa::VexaCore::Scripts::VexaUtilities {

void VexaDestroyOnStart::OnEnable() {
  engine::Destroy(&GetSceneObject());
}

}  // namespace Vexa::VexaCore::Scripts::VexaUtilities
