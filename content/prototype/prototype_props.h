#pragma once
// Small scene scripts of the prototype's levels, the glue a designer adds around the prototype's
// components: coins that score, a popup that floats away, what the finish wants beside the
// explosives counter, and what tells the camera switch which view the run wants.
#include <optional>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "game/prototype/cam_controller.h"

namespace engine {
class Text;
}  // namespace engine

namespace content::prototype {

// On a coin: when the hero ("Player") runs into it, the level manager counts the money and shows a
// score popup where the coin was.
class ProtoCoinScore : public engine::Component {
 protected:
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  bool _taken = false;
};

// On a score popup: rises `rise` canvas units over `seconds` while fading out, then goes.
class ProtoFloatUp : public engine::Component {
 public:
  float seconds = 0.8f;
  float rise = 140.f;

 protected:
  void OnUpdate() override;

 private:
  float _age = 0.f;
};

// On a label beside the explosives counter: how many the level's finish wants ("/ 4"; it wants
// more than its winCondition). Empty when the level has no finish.
class ProtoExplosivesNeeded : public engine::Component {
 protected:
  void OnUpdate() override;
};

// Beside the camera holder and its camera switch (KoPlayerCameraController): whenever the view the
// run wants changes (the holder's camState, which the hero writes every frame), the switch is told.
// In between, the switch's own key may show the other view until the run wants a new one.
class ProtoCameraStates : public engine::Component {
 protected:
  void OnLateUpdate() override;

 private:
  std::optional<CameraState> _wanted;  // what the holder said last
};

}  // namespace content::prototype
