#pragma once
// Making the model of a hero or weapon: a copy of its asset's prefab template.
#include "game/economy/ko_inventory_and_stats_manager.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace KO::Scripts {

// A new model of `item` under `parent` (the top of the active scene when null), keeping the
// template's local placement; null when the item has no asset or its template is not there.
engine::SceneObject* InstantiateItemModel(const KoInventoryAndStatsManager::PlayerItem& item,
                                          engine::Transform* parent);

}  // namespace KO::Scripts
