#pragma once
// Chooses the music from the game's flow and puts the player's settings into effect as the game
// scene starts. The lobby's loop plays from start-up through the lobby; the run's loop from the
// moment a level loads until the lobby loads again; a change cross-fades over kCrossFadeSeconds.
// The music is ducked to kPauseDuck under the pause panel and the 3-2-1 after it (the game's
// silence while an advertisement is on screen, or the window has lost focus, is the audio
// system's). Sits in the game scene next to the game controller.
#include "engine/scene/component.h"

class KoMusicDirector : public engine::Component {
 public:
  static constexpr float kCrossFadeSeconds = 1.5f;
  static constexpr float kPauseDuck = 0.35f;

 protected:
  void OnCreate() override;  // applies the settings
  void OnUpdate() override;  // every frame, also while the time scale is 0
};
