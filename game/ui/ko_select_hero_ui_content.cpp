#include "game/ui/ko_select_hero_ui_content.h"

#include "engine/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/scene/transform.h"
#include "game/economy/ko_inventory_and_stats_manager.h"
#include "game/ui/ko_select_hero_ui_scroll_cell.h"

using KO::Scripts::KoInventoryAndStatsManager;
using KO::Scripts::Ui::KoSelectHeroUiScrollCell;

void KoSelectHeroUiContent::OnStart() {
  if (!KoInventoryAndStatsManager::HasInstance()) return;
  KoInventoryAndStatsManager* inventory = KoInventoryAndStatsManager::Instance();
  engine::Ref<engine::Component> self(this);
  inventory->PlayerHeroes.Subscribe(self, [this](const auto&) { Rebuild(); });
  inventory->PlayerCurrentHero.Subscribe(self, [this](const std::int32_t&) {
    for (const auto& cell : childs)
      if (cell) cell->Reload();
  });
}

void KoSelectHeroUiContent::Rebuild() {
  // The old cells go at the end of the frame; they leave the list and the name lookups at once,
  // so the new cells of the same names are the ones found and laid out.
  std::vector<engine::SceneObject*> old;
  for (engine::Transform* child : GetTransform().Children()) old.push_back(&child->GetSceneObject());
  for (engine::SceneObject* object : old) {
    object->SetActive(false);
    engine::Destroy(object);
  }
  childs.clear();
  if (!cellPrefab || !KoInventoryAndStatsManager::HasInstance()) return;
  for (const KoInventoryAndStatsManager::PlayerItem& hero :
       KoInventoryAndStatsManager::Instance()->PlayerHeroes.Value()) {
    engine::SceneObject* object = engine::Instantiate(*cellPrefab, &GetTransform(), false);
    auto* cell = object->GetComponent<KoSelectHeroUiScrollCell>();
    if (cell == nullptr) continue;
    cell->Setup(hero);
    childs.emplace_back(cell);
  }
}
