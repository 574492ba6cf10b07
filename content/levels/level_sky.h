#pragma once
// The sky and light of a level's chapter: while the level's scene is open the sky gradient, the fog,
// the sky and ground ambient and the sun's colour take the chapter's; when the level goes they
// return to what they were. The sun is the brightest directional light on when the level opens.
#include "engine/core/ref.h"
#include "engine/render/color.h"
#include "engine/scene/component.h"

namespace engine {
class Light;
}

namespace content {

class LevelSky : public engine::Component {
 public:
  engine::Color skyTop{0.47f, 0.69f, 0.92f, 1.f};
  engine::Color skyHorizon{0.86f, 0.92f, 0.97f, 1.f};  // also the fog's colour, so far things fade into it
  engine::Color ambientSky{0.55f, 0.6f, 0.7f, 1.f};
  engine::Color ambientGround{0.42f, 0.38f, 0.34f, 1.f};
  engine::Color sunColor{1.f, 0.96f, 0.9f, 1.f};

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Color top_, horizon_, fog_, ambient_, ground_, sunWas_;  // what was there before
  engine::Ref<engine::Light> sun_;
};

}  // namespace content
