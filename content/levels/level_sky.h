#pragma once
// The sky of a level's chapter: while the level's scene is open the sky gradient and the fog take
// its colours; when the level goes they return to what they were.
#include "engine/render/color.h"
#include "engine/scene/component.h"

namespace content {

class LevelSky : public engine::Component {
 public:
  engine::Color skyTop{0.47f, 0.69f, 0.92f, 1.f};
  engine::Color skyHorizon{0.86f, 0.92f, 0.97f, 1.f};  // also the fog's colour, so far things fade into it

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Color top_, horizon_, fog_;  // what was there before
};

}  // namespace content
