#pragma once
// The finish of the older prototype's levels: what the win sequence removes and how many
// explosives the hero must carry to win there. Data only; the prototype's hero reads it.
#include <cstdint>

#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace engine {
class SceneObject;
}

class QoWin : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> objectToDestroy;  // removed by the win sequence
  std::int32_t winCondition = 0;                     // explosives needed: the hero needs more than this
};
