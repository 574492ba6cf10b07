#pragma once
// A button that goes on to the next scene of the build list (the older prototype's win panel):
// at start it adds NextLevel to the clicks of the button on its object.
#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/ui/button.h"

class QoWinNextButton : public engine::Component {
 public:
  engine::Ref<engine::Button> button;

  // Loads, replacing the open scenes, the scene whose build index follows the active scene's.
  void NextLevel();

 protected:
  void OnStart() override;
};
