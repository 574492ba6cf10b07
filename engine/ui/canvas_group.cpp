#include "engine/ui/canvas_group.h"

#include <vector>

#include "engine/scene/scene_object.h"

namespace engine {

GroupEffect GroupEffect::Under(const CanvasGroup& group) const {
  if (!group.Enabled()) return *this;
  GroupEffect above = group.ignoreParentGroups ? GroupEffect{} : *this;
  return {above.alpha * group.alpha, above.interactable && group.interactable,
          above.blocksRaycasts && group.blocksRaycasts};
}

GroupEffect EffectiveGroup(const SceneObject& object) {
  // Applied from the top down, so a group that ignores its parents cuts off what lies above it.
  std::vector<const CanvasGroup*> chain;
  for (const Transform* t = &object.GetTransform(); t != nullptr; t = t->Parent())
    for (auto* g : t->GetSceneObject().GetComponents<CanvasGroup>()) chain.push_back(g);
  GroupEffect effect;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) effect = effect.Under(**it);
  return effect;
}

}  // namespace engine
