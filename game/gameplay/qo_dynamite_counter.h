#pragma once
// The prototype's explosives counter: `textCounter` shows the explosives the hero carries (the
// prototype level manager's explosiveAmount) in decimal, set every frame. The manager is reached
// through its singleton, which creates one on first request when the scene has none; while the
// manager's type is shutting down the counter keeps its last number.
#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace engine {
class Text;
}

class QoDynamiteCounter : public engine::Component {
 public:
  engine::Ref<engine::Text> textCounter;  // the number; nothing is shown without it

 protected:
  void OnUpdate() override;
};
