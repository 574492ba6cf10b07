#pragma once
// A soft round shadow under an object, drawn only when the render settings ask for blob shadows
// (devices that cannot afford the shadow map). Put it on a character's root: the disc lies on the
// ground at the root's position (the feet), `radius` units across its half, darkest at the centre.
#include <vector>

#include "engine/scene/component.h"

namespace engine {

class BlobShadow : public Component {
 public:
  float radius = 0.6f;    // units; about the figure's half width plus a little
  float opacity = 0.45f;  // 0..1 at the centre

  // The enabled blob shadows on active objects, in the order enabled.
  static const std::vector<BlobShadow*>& All();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
