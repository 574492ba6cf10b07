#pragma once
// On an item the prototype hero carries: a barrier knocks it off (it stays behind), water takes it
// (it goes out of sight), and at the "Finish" it is handed over (let go and removed 0.2 s later).
#include "engine/scene/component.h"

class Collectables : public engine::Component {
 public:
  static constexpr double kFinishLifeSeconds = 0.2;

 protected:
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void Meet(engine::SceneObject& other);
};
