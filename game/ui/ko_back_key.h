#pragma once
// The back key (Escape on a desktop, a phone's Back): closes the topmost panel; with none open it
// pauses a run being played, and on the pause panel resumes (through the 3-2-1, which the key
// cancels again). In the lobby, on the start, lose and win panels and during a tutorial hint it
// does nothing, and nothing at all while the application is paused (an advertisement takes its
// own back key). Panels, topmost first: settings, the function-unavailable notice, a normal
// chest's result, the new-chest panel, the inventory, hero selection, the shop.
//
// Sits on the screen root next to KoUi; the key is read once a frame.
#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace KO::Scripts::Ui {

class KoResumeCountdown;

class KoBackKey : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> settingsPanel;
  engine::Ref<KoResumeCountdown> countdown;

  // What the key does; true when it did something.
  bool Back();

 protected:
  void OnUpdate() override;
};

}  // namespace KO::Scripts::Ui
