#pragma once
// A light: directional (the sun; shines along its object's forward axis) or point (shines from
// its object's position out to `range`). Switched with the component's enabled flag. The renderer
// uses the brightest directional light and up to eight point lights.
#include "engine/render/color.h"
#include "engine/scene/component.h"

namespace engine {

class Light : public Component {
 public:
  enum class Type { Directional, Point };
  static constexpr int kMaxPointLights = 8;

  Type type = Type::Directional;
  Color color{1.f, 0.96f, 0.9f, 1.f};
  float intensity = 1.f;  // 0 is off; 1 is a clear midday sun
  float range = 10.f;     // point lights: units at which the light has faded to nothing

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
