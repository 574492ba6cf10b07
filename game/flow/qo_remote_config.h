#pragma once
// Sends the number of enemies struck down so far straight to the analytics service (no facade, no
// queue). OnApplicationPaused is an operation for a scene to bind; nothing calls it on its own.
#include "engine/scene/component.h"

namespace QO::Scripts {

class QoRemoteConfig : public engine::Component {
 public:
  static constexpr const char* kEventName = "Number of skeletons Killed";
  void OnApplicationPaused();
};

}  // namespace QO::Scripts
