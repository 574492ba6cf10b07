#pragma once
// Per-level statistics: game time spent playing the level, runs lost in it, and how many enemies
// were on it when play began. When the level is won it reports three progress records through the
// analytics facade (time taken, times died, share of enemies missed) and starts counting afresh.
#include <cstdint>

#include "engine/scene/component.h"

namespace VX {

class KoStatTimer : public engine::Component {
 public:
  float onTheLevelTimer = 0;                   // seconds of game time in the play state of this level
  bool resultHasBeenSent = false;              // the win report of this level went out
  std::int32_t timesDied = 0;                  // runs lost in this level
  bool diedRegistered = false;                 // the current lose state has been counted
  std::int32_t numberOfSkeletonsOnLevel = 0;   // enemies present when play began
  bool numberOfSkeletonsHasBeenNoted = false;  // that count has been taken

 protected:
  void OnUpdate() override;

 private:
  void SendWinRecords();
};

}  // namespace VX
