#pragma once
// A label of the prototype's levels that reads "Explosives: N", N being the explosives the hero
// carries (the prototype level manager's explosiveAmount), set every frame.
//
// It writes to the texts on its own object, taken at start: `text`, the 3D text (a text on a
// world-space canvas, standing in the scene), and `textT`, the UI text (on a screen canvas). Our
// objects carry one text, so one of the two stays empty; either may be absent.
//
// The level manager is reached through its singleton, which creates one on first request when the
// scene has none. While the manager's type is shutting down (its scene is gone), the label keeps
// its last text.
#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace engine {
class Text;
}

class QoExplosiveText : public engine::Component {
 public:
  engine::Ref<engine::Text> text;   // the 3D text, or empty
  engine::Ref<engine::Text> textT;  // the UI text, or empty

  static constexpr const char* kPrefix = "Explosives: ";

 protected:
  void OnStart() override;
  void OnUpdate() override;
};
