/*
 * Builds an item's model under the given parent, or returns null when its asset or template is
 * absent.
 */
#include "game/economy/ko_item_models.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/scene/transform.h"

namespace KO::Scripts {

engine::SceneObject* InstantiateItemModel(const KoInventoryAndStatsManager::PlayerItem& item,
                                          engine::Transform* parent) {
  // An owned item whose key no table has carries no Asset.
  if (!item.Asset) return nullptr;
  auto prefab = item.Asset->LoadPrefab();
  return prefab ? engine::Instantiate(*prefab, parent, false) : nullptr;
}

}  // namespace KO::Scripts
