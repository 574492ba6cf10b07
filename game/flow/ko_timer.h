#pragma once
// The countdown of a run. It runs down each physics step while the level is played, strikes add
// time to it, and when it reaches zero the run is lost. The level-timer bar shows timer / maxTime.
#include "core/singletons/vexa_singleton.h"

class KOTimer : public VexaSingleton<KOTimer> {
 public:
  float timer = 30.f;    // seconds left in the current run
  float maxTime = 30.f;  // seconds of a full run; while a level is open, that level's countdown

  // A full bar: called when the player starts a run and after a respawn.
  void Reset() { timer = maxTime; }

 protected:
  void OnFixedUpdate() override;
};
