/*
 * Draws the lobby's heroes from the inventory and redraws them as its values change. OnStart finds
 * the inventory and subscribes to two of its values; after that all work runs inside those
 * callbacks. A new lobby hero leads to Redraw, which rebuilds the centre model and passes each
 * side through ReplaceNeighbour, while a new weapon leads to Reequip, which touches the centre
 * model alone. The placed side models carry state from one redraw to the next: each replacement
 * copies its spot from the model it replaces.
 */
#include "game/economy/ko_lobby_player_spawner.h"

#include "engine/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/scene/transform.h"
#include "game/economy/ko_item_models.h"
#include "game/gameplay/ko_character.h"
#include "game/ui/ko_ui.h"

namespace KO::Scripts {

namespace {

// Out of sight and out of name lookups at once; removed at the end of the frame.
void Remove(engine::SceneObject* object) {
  if (object == nullptr) return;
  object->SetActive(false);
  engine::Destroy(object);
}

void Equip(KoCharacter& hero, const KoInventoryAndStatsManager& inventory) {
  const KoInventoryAndStatsManager::PlayerItem* weapon = inventory.GetPlayerCurrentHeroWeapon();
  // An owned weapon can lack an asset when no item table has its key; the hero's right hand is
  // then left as it is.
  if (weapon == nullptr || !weapon->Asset) return;
  if (auto prefab = weapon->Asset->LoadPrefab()) hero.EquipRightHand(*prefab);
}

}  // namespace

void KoLobbyPlayerSpawner::OnStart() {
  // The lobby may open before or without the game scene's inventory (a lobby on its own shows
  // what its scene placed).
  KoInventoryAndStatsManager* inventory = KoInventoryAndStatsManager::HasInstance()
                                              ? KoInventoryAndStatsManager::Instance()
                                              : engine::FindFirstObjectOfType<KoInventoryAndStatsManager>();
  if (inventory == nullptr) return;
  engine::Ref<engine::Component> self(this);
  // No subscription to PlayerCurrentHero is needed, because each assignment of it also assigns the
  // lobby hero. Both callbacks hold a raw this, so they rely on self to end with the component.
  inventory->LobbySelectedCurrentHero.Subscribe(
      self, [this, inventory](const std::int32_t&) { Redraw(*inventory); });
  inventory->PlayerCurrentHeroWeapon.Subscribe(
      self, [this, inventory](const std::int32_t&) { Reequip(*inventory); });
}

void KoLobbyPlayerSpawner::Redraw(KoInventoryAndStatsManager& inventory) {
  // The centre: the lobby hero with the current weapon.
  if (currentPlayer) Remove(currentPlayer.Get());
  // Cleared before the new model is made, since that can yield null; otherwise the code below and
  // Reequip would work on the removed model.
  currentPlayer.Reset();
  character.Reset();
  const KoInventoryAndStatsManager::PlayerItem lobbyHero = inventory.GetLobbyHero();
  if (engine::SceneObject* model = InstantiateItemModel(lobbyHero, &GetTransform())) {
    model->SetName(kCentreName);
    currentPlayer = model;
    character = model->GetComponent<KoCharacter>();
  }
  const KoInventoryAndStatsManager::PlayerItem* current = inventory.GetPlayerCurrentHero();
  const bool isCurrent = current != nullptr && current->itemKey == lobbyHero.itemKey;
  if (character) {
    Equip(*character, inventory);
    character->SetColor(isCurrent);
  }
  if (Ui::KoUi::HasInstance()) Ui::KoUi::Instance()->LobbyButtonStartGameSetup(isCurrent);

  // The neighbours, in the places the scene gave them.
  characterLeft = ReplaceNeighbour(characterLeft, inventory.GetLobbyHeroLeft(), kLeftName, inventory);
  // The table order wraps: with keys 0, 1, 2 and hero 2 in the centre, the left is 1 and the right
  // is 0.
  characterRight = ReplaceNeighbour(characterRight, inventory.GetLobbyHeroRight(), kRightName, inventory);
}

engine::Ref<KoCharacter> KoLobbyPlayerSpawner::ReplaceNeighbour(
    const engine::Ref<KoCharacter>& old, const KoInventoryAndStatsManager::PlayerItem& hero, const char* name,
    const KoInventoryAndStatsManager& inventory) {
  if (!old) return old;  // no spot to stand in
  const int idle = old->customAnimationInt;
  const glm::vec3 position = old->GetTransform().Position();
  // The scale is local while the position is in world space; it carries over unchanged because old
  // and new models share this object as parent.
  const glm::vec3 scale = old->GetTransform().LocalScale();
  Remove(&old->GetSceneObject());
  engine::SceneObject* model = InstantiateItemModel(hero, &GetTransform());
  if (model == nullptr) return {};
  model->SetName(name);
  model->GetTransform().SetPosition(position);
  model->GetTransform().SetLocalScale(scale);
  auto* next = model->GetComponent<KoCharacter>();
  if (next == nullptr) return {};
  next->customAnimationInt = idle;
  next->customAnimationOnStart = true;
  next->SetColor(inventory.PlayerHasHero(hero.itemKey));
  return engine::Ref<KoCharacter>(next);
}

void KoLobbyPlayerSpawner::Reequip(KoInventoryAndStatsManager& inventory) {
  if (!currentPlayer) return;
  // Only the weapon changes here; the tint and the start button depend on the hero, so they stay
  // as Redraw set them.
  character = currentPlayer->GetComponent<KoCharacter>();
  if (character) Equip(*character, inventory);
}

}  // namespace KO::Scripts
