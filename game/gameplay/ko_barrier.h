#pragma once
// A barrier on the track (tag "Barriere"): the intact model and its pre-broken twin. The hero's
// body reads both when it meets the barrier; a shielded hero shatters it, flinging the pieces. The
// barrier's object also carries the audio source of the breaking sound.
#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace engine {
class SceneObject;
}

class KoBarrier : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> mainObject;  // the intact model, shown until shattered
  // The broken version, hidden until used; its direct children are loose pieces with rigid bodies.
  engine::Ref<engine::SceneObject> shatterObject;
};
