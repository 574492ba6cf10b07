#pragma once
// Marks where a level's hero is spawned: the game controller finds it by type and instantiates the
// hero rig under it, so the rig starts at this transform's position and heading. A level has one,
// at distance 0 of its track. A standing hero fills a box 1 x 2 x 1 whose centre is 1 unit above
// this point (the level editor's outline of the spawn).
#include <glm/vec3.hpp>

#include "engine/scene/component.h"

class KoStartLevelSpawnPoint : public engine::Component {
 public:
  static constexpr glm::vec3 kHeroBoxSize{1.f, 2.f, 1.f};    // units
  static constexpr glm::vec3 kHeroBoxCentre{0.f, 1.f, 0.f};  // above the point, units
};
