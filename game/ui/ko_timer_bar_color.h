#pragma once
// Colours the level's countdown bar: warm green while time is plentiful, red under five seconds,
// so a player sees at a glance that the run is about to be lost.
#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/ui/image.h"

namespace KO::Scripts::Ui {

class KoTimerBarColor : public engine::Component {
 public:
  engine::Ref<engine::Image> fill;  // the bar's fill
  float warningSeconds = 5.f;       // below this much time left the bar turns red
  glm::vec4 normalColor{0.55f, 0.85f, 0.25f, 1.f};
  glm::vec4 warningColor{0.92f, 0.18f, 0.15f, 1.f};

 protected:
  void OnUpdate() override;
};

}  // namespace KO::Scripts::Ui
