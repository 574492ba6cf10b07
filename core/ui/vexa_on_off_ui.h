#pragma once
// A two-state switch: one of two objects is shown, the other hidden (a sound on/off icon, a
// toggle's two faces). OnOff is bound to a control in the scene.
#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace Vexa::VexaCore::Scripts::VexaUi {

class VexaOnOffUi : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> on;   // active while the switch is on
  engine::Ref<engine::SceneObject> off;  // active while it is off

  // Activates `on` and deactivates `off` when `isOn`, the reverse otherwise. A missing object
  // is skipped.
  void OnOff(bool isOn);
};

}  // namespace Vexa::VexaCore::Scripts::VexaUi
