#pragma once
// Sends the number of enemies struck down so far straight to the analytics service (no facade, no
// queue). The game scene sends it whenever the application is paused (the player leaves the game).
#include "engine/scene/component.h"

namespace QO::Scripts {

class QoRemoteConfig : public engine::Component {
 public:
  static constexpr const char* kEventName = "Number of skeletons Killed";
  void OnApplicationPaused();

 protected:
  void OnApplicationPause(bool paused) override {
    if (paused) OnApplicationPaused();
  }
};

}  // namespace QO::Scripts
