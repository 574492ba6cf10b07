#pragma once
// What a level's file tunes beyond its track, carried by the level's scene: the countdown of a run
// (the level timer's maxTime while the level is open) and the name of its chapter.
#include <string>

#include "engine/scene/component.h"

class KoLevelSettings : public engine::Component {
 public:
  float maxTime = 30.f;     // seconds of a full run in this level
  std::string chapterName;  // e.g. "The Pinewood"

 protected:
  // Opening the level gives the timer its full time; closing it puts back the game scene's.
  void OnEnable() override;
  void OnDisable() override;

 private:
  float previousMaxTime_ = 0.f;
  bool applied_ = false;
};
