#pragma once
// A tower of blocks in the older prototype's scenes: the blocks it is made of. Data only.
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace engine {
class SceneObject;
}

class QoTowerBarrier : public engine::Component {
 public:
  std::vector<engine::Ref<engine::SceneObject>> childBlocks;
};
