#pragma once
// The heroes of the lobby: the lobby hero in the centre, holding the current weapon, between its
// left and right neighbours in the hero table's order. Every assignment of the lobby hero redraws
// all three (the models come from the heroes' prefabs); every assignment of the current weapon
// re-equips the centre hero only. The centre hero is shown darkened and the lobby offers the shop
// instead of Play while it is not the current hero; a neighbour is darkened while it is not owned.
//
// The scene provides the first left and right models (children of this object): their world
// places, scales and idle motions are kept by every redraw.
#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "game/economy/ko_inventory_and_stats_manager.h"

class KoCharacter;
namespace engine {
class SceneObject;
}

namespace KO::Scripts {

class KoLobbyPlayerSpawner : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> currentPlayer;  // the centre model, made by this component
  engine::Ref<KoCharacter> character;              // its KoCharacter
  engine::Ref<KoCharacter> characterLeft;          // the left model (the scene's first marks the spot)
  engine::Ref<KoCharacter> characterRight;         // the right model, likewise

  // Object names of the three models, so the lobby reads the same whichever heroes stand there.
  static constexpr const char* kCentreName = "LobbyHeroCentre";
  static constexpr const char* kLeftName = "LobbyHeroLeft";
  static constexpr const char* kRightName = "LobbyHeroRight";

 protected:
  // Subscribes to the lobby hero (drawing at once) and to the current weapon, for its lifetime.
  void OnStart() override;

 private:
  void Redraw(KoInventoryAndStatsManager& inventory);
  void Reequip(KoInventoryAndStatsManager& inventory);
  // The model of `hero` in place of `old` (its world place, scale and idle motion), tinted by
  // whether the player owns it.
  engine::Ref<KoCharacter> ReplaceNeighbour(const engine::Ref<KoCharacter>& old,
                                            const KoInventoryAndStatsManager::PlayerItem& hero,
                                            const char* name, const KoInventoryAndStatsManager& inventory);
};

}  // namespace KO::Scripts
