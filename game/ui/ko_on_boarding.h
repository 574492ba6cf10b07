#pragma once
// A tutorial marker on a level's track (an object tagged "onboarding"). When the hero touches it,
// the hero's collisions component shows the hint text, the continue button and the mage, and the
// game pauses in its tutorial state; the continue button calls ContinueGame.
#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace engine {
class SceneObject;
}

class KoOnBoarding : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> onboardingObject;  // the marker's screen content, removed on continue
  engine::Ref<engine::SceneObject> textUI;            // the hint text, hidden until touched
  engine::Ref<engine::SceneObject> continueCanvas;    // the continue button, hidden until touched
  engine::Ref<engine::SceneObject> mage;  // the mage figure beside the track, hidden until touched

  // The continue button: the level resumes, and the marker and its screen content go.
  void ContinueGame();

 protected:
  // The level file writes the hint and the button in English; they show in the player's language.
  void OnStart() override;
};
