#pragma once
// Opacity and input for a whole branch of the UI: the alphas of nested groups multiply, and a
// branch is interactable and blocks the pointer only if every group above says so (up to a group
// that ignores its parents). A disabled group component has no effect.
#include "engine/scene/component.h"

namespace engine {

class SceneObject;

class CanvasGroup : public Component {
 public:
  float alpha = 1.f;           // 0 transparent .. 1 opaque; multiplies the branch's colours
  bool interactable = true;    // false: buttons and sliders below ignore presses (still block)
  bool blocksRaycasts = true;  // false: the pointer passes through the branch to what is behind
  bool ignoreParentGroups = false;
};

// The combined effect of the groups on an object and above it.
struct GroupEffect {
  float alpha = 1.f;
  bool interactable = true;
  bool blocksRaycasts = true;

  // The effect below `group`, given the effect above it.
  GroupEffect Under(const CanvasGroup& group) const;
};

GroupEffect EffectiveGroup(const SceneObject& object);

}  // namespace engine
