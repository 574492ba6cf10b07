#pragma once
// Deactivates its object when it starts: for objects that are built active so their components
// get created, but must stay out of sight until something shows them.
#include "engine/scene/component.h"

namespace Vexa::VexaCore::Scripts::VexaUtilities {

class VexaDisableOnStart : public engine::Component {
 protected:
  void OnStart() override;
};

}  // namespace Vexa::VexaCore::Scripts::VexaUtilities
