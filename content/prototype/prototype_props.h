#pragma once
// Small scene scripts of the prototype's levels, the glue a designer adds around the prototype's
// components: coins that score, a popup that floats away, the explosives counter, and the switch
// between the camera holder's two views.
#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace engine {
class VirtualCamera;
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

// On a label: the explosives carried and the number the finish wants ("3 / 4").
class ProtoExplosivesText : public engine::Component {
 protected:
  void OnUpdate() override;
};

// Beside the camera holder: makes the holder's game view live while it says Game, its idle view
// otherwise.
class ProtoCameraStates : public engine::Component {
 public:
  engine::Ref<engine::VirtualCamera> gameView;
  engine::Ref<engine::VirtualCamera> idleView;

 protected:
  void OnLateUpdate() override;
};

}  // namespace content::prototype
