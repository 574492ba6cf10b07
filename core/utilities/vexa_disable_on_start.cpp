/*
 * Deactivates the owning object from the start hook without destroying it.
 */
#include "core/utilities/vexa_disable_on_start.h"

#include "engine/scene/scene_object.h"

namespace Vexa::VexaCore::Scripts::VexaUtilities {

void VexaDisableOnStart::OnStart() {
  GetSceneObject().SetActive(false);
}

}  // namespace Vexa::VexaCore::Scripts::VexaUtilities
