#pragma once
// On every hero template's root: shows a hero the player does not own darkened, holds the weapon
// model in the right hand, and can start a fixed idle motion (the lobby's heroes stand in one).
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace engine {
class Renderer;
class SceneObject;
class Template;
class Transform;
}  // namespace engine

class KoCharacter : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> currentPlayerWeapon;  // the equipped weapon model, or none
  int customAnimationInt = 5;                            // written to the animator's "Animation_int" at start
  bool customAnimationOnStart = false;                   // whether customAnimationInt is written
  bool heroAvailable = true;                             // the player owns this hero; false shows it darkened
  std::vector<engine::Ref<engine::Renderer>> renderers;  // every renderer under the hero, from start-up
  engine::Ref<engine::Transform> rightHandEquipAnchor;   // weapons are put here

  // The animator parameter id of "Animation_int", computed once.
  static int AnimationINT();

  // Replaces the equipped weapon by a fresh copy of `weapon` under rightHandEquipAnchor, keeping
  // the template's local placement (its root is the grip).
  void EquipRightHand(const engine::Template& weapon);
  // Stores whether the player owns the hero and recolours it.
  void SetColor(bool available);
  // White (1, 1, 1, 1) on every renderer's own material when available, else (0.05, 0.05, 0.05, 5).
  void UpdateColor();

 protected:
  // Start-up (after the model is placed and equipped): collects the renderers, colours them, and
  // starts the custom idle if asked.
  void OnStart() override;
};
