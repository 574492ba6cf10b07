#pragma once
// Keeps a figure far down the track cheap: its animator and box collider stay off until some
// camera first sees the renderer of this component's object; then both go on for good. Put it on
// an object that has a renderer (an enemy's body), pointing at the figure's animator and collider.
#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace engine {
class Animator;
class BoxCollider;
}  // namespace engine

class KoMeshOptimization : public engine::Component {
 public:
  engine::Ref<engine::Animator> animator;        // switched on at first sight
  engine::Ref<engine::BoxCollider> boxCollider;  // may be unset; switched on at first sight

 protected:
  // First activation: both off.
  void OnCreate() override;
  // Again before the first step, for a collider assigned after the object was made, unless some
  // camera has seen it meanwhile.
  void OnStart() override;
  void OnBecameVisible() override;

 private:
  bool seen_ = false;
};
