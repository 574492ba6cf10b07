#pragma once
// Speed you can see at boost speed: thin pale streaks around the edge of the view rush past the
// camera while the hero runs far above the combo speeds, on top of the widening view
// (KoSpeedView). The streaks are children of this component's object (the follow camera, so they
// stay put on screen), share one unlit see-through material (one batch) and cast no shadows. Below
// `onSpeed` their holder is inactive: nothing is drawn and nothing moves. Between `onSpeed` and
// `fullSpeed` they fade in. Game time: a pause holds them.
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace engine {
class Material;
class SceneObject;
}  // namespace engine

class KoPlayerMove;

class KoSpeedLines : public engine::Component {
 public:
  engine::Ref<KoPlayerMove> mover;  // whose speed is read
  float onSpeed = 45.f;    // units per second: the streaks show above this (the combo speeds top out at 32)
  float fullSpeed = 80.f;  // units per second: fully faded in (a boost runs at 100)
  float rush = 30.f;       // units per second the streaks move past the camera at full strength
  float opacity = 0.55f;   // the streaks' alpha at full strength

  bool Showing() const;
  // 0 below `onSpeed`, rising to 1 at `fullSpeed`.
  float Strength(float speed) const;

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  engine::SceneObject* holder_ = nullptr;
  std::shared_ptr<engine::Material> paint_;
  std::vector<engine::SceneObject*> streaks_;
};
