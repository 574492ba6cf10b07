#pragma once
// Removes its object as soon as it is enabled, at creation and at every later enabling: for
// editor-only helpers (markers, notes, preview props) that must never reach play.
#include "engine/scene/component.h"

namespace Vexa::VexaCore::Scripts::VexaUtilities {

class VexaDestroyOnStart : public engine::Component {
 protected:
  // Destroys the object; it goes at the end of the frame, as every destruction does.
  void OnEnable() override;
};

}  // namespace Vexa::VexaCore::Scripts::VexaUtilities
