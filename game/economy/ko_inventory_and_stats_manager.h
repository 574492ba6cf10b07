#pragma once
// The player's economy: gold, gems, unopened chests, owned heroes and weapons, the hero and weapon
// in use, the hero shown in the lobby and the time of the first start, all kept in the save store;
// plus the counters of the current run (not kept) and the level timer bar. One instance lives in the
// game scene. Everything else reads and changes the economy through this class.
//
// Persistence: each scalar is written by a subscriber in the same call that assigns it; the two item
// lists only by SaveItems (after a gold chest was opened). The keys and their text are in
// docs/save-format.md ("The inventory's keys").
//
// Damaged or unknown stored data never costs the player anything they own:
// - an owned hero or weapon whose key no item table has stays owned (and stored) with no Asset;
// - a current hero or weapon that is not owned falls back to the first owned one with an asset;
// - a lobby hero that is not a key of `heroes` is read as the current hero;
// - a stored item list that cannot be read (not JSON, not a list of records, records that are not
//   items) is copied, as it was stored, into "PlayerHeroes.damaged" / "PlayerWeapons.damaged" at
//   start, before anything can write over it; the run goes on with the starter item. Should that
//   copy fail, SaveItems leaves the damaged list in place rather than overwrite it (and tries the
//   copy again next time).
// - a negative balance or chest count reads as 0 (a debt the game never makes) and 0 is stored.
// Each case writes one error line naming the key.
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/singletons/vexa_singleton.h"
#include "core/utilities/qo_serialized_dictionary.h"
#include "engine/core/ref.h"
#include "engine/platform/application/date_time.h"
#include "engine/routine/routine.h"
#include "game/economy/observable_value.h"

namespace engine {
class Slider;
class Template;
class Texture2D;
}  // namespace engine

namespace KO::Scripts {

enum class KoItemType : std::int32_t {
  Gold = 1,
  Gem = 2,
  Hero = 100000,
  Weapon = 200000,
  Shield = 300000,
};

// "Gold", "Gem", ...; nothing for a name that is not a kind.
std::optional<KoItemType> ParseKoItemType(std::string_view name);
std::string_view ToString(KoItemType type);

// One item as the designer describes it (content/data/items.json).
struct KoItemAsset {
  KoItemType koItemType = KoItemType::Gold;
  std::string name;    // shown to the player ("Knight")
  std::string prefab;  // the template that builds its model ("Hero_Knight"); may not exist yet
  std::string sprite;  // the icon's texture in the hero list ("hero_knight")

  // The template named by `prefab`, or null when there is none.
  std::shared_ptr<engine::Template> LoadPrefab() const;
  // The texture named by `sprite`, or null when there is none.
  std::shared_ptr<engine::Texture2D> LoadSprite() const;
  // Its text form in log lines: "Knight (KoItemAsset)".
  std::string ToString() const;
};

// Item key -> asset, in the order the designer listed them: first entry, last entry, next and
// previous all follow that order.
class ItemsPrefabs
    : public Vexa::VexaCore::Scripts::Collections::QoSerializedDictionary<int, std::shared_ptr<KoItemAsset>> {
};

// The three tables the manager works with.
struct ItemTables {
  ItemsPrefabs amounts;  // currencies: key 0 gold (the gold chest looks it up), key 1 gems
  ItemsPrefabs heroes;   // every hero; the first is the one a new player owns; the lobby's order
  ItemsPrefabs weapons;  // every weapon; the first is the one a new player owns
};

class KoInventoryAndStatsManager : public VexaSingleton<KoInventoryAndStatsManager> {
 public:
  using ItemPair = ItemsPrefabs::value_type;  // (key, asset), as the tables enumerate

  // One owned hero or weapon, as stored: {"itemCount":1,"itemKey":3,"itemType":100000}.
  struct PlayerItem {
    KoItemType itemType = static_cast<KoItemType>(0);  // copied from the asset when made
    std::int32_t itemKey = 0;                          // its key in `heroes` or `weapons`
    std::int32_t itemCount = 0;                        // always 1 in this game
    std::shared_ptr<KoItemAsset> Asset;                // not stored; attached by key after loading

    PlayerItem() = default;
    PlayerItem(int key, std::shared_ptr<KoItemAsset> asset, int count);
    PlayerItem(const ItemPair& pair, int count);
    // Replaces Asset only.
    void Setup(const ItemPair& pair) { Asset = pair.second; }
  };

  // The tables of content/data/items.json ("items"); on a missing or bad file, one error line with
  // the file, the field and the reason, and BuiltInItemTables().
  static ItemTables LoadItemTables();
  // The tables described by `data`, or the built-in ones (one error line) when it is not valid.
  // `file` names the source in the error line.
  static ItemTables ParseItemTables(const nlohmann::json& data, std::string_view file);
  // One hero (key 0), one weapon (key 0), gold and gems: enough for the game to start.
  static ItemTables BuiltInItemTables();
  // Tables every manager created from now on uses instead of the items file (tests); nothing
  // returns to the file. Checked as the file is; reset with the framework's statics.
  static void UseItemTables(std::optional<ItemTables> tables);

  // `value` + `amount` held to 0 .. the largest 32-bit value: balances and counts never wrap.
  static std::int32_t SaturatingAdd(std::int32_t value, std::int64_t amount);
  // Adds `amount` to a balance or a count (gold from a strike, gems from a chest); a gain past the
  // largest 32-bit value stops there, with one error line naming the value.
  static void AddSaturating(ObservableValue<std::int32_t>& value, std::int64_t amount);

  // Linear re-mapping: (value - inMin) * (outMax - outMin) / (inMax - inMin) + outMin.
  static float Map(float value, float inMin, float inMax, float outMin, float outMax);

  // --- Persisted (save store keys in quotes) ---
  ObservableValue<std::int32_t> PlayerGold{"PlayerGold"};
  ObservableValue<std::int32_t> PlayerGems{"PlayerGems"};
  ObservableValue<std::int32_t> ChestNormal{"ChestNormal"};  // unopened normal chests
  ObservableValue<std::int32_t> ChestGold{"ChestGold"};      // unopened gold chests
  // Owned items, always sorted ascending by itemKey; written by SaveItems only.
  ObservableValue<std::vector<PlayerItem>> PlayerHeroes{"PlayerHeroes"};
  ObservableValue<std::vector<PlayerItem>> PlayerWeapons{"PlayerWeapons"};
  ObservableValue<std::int32_t> LobbySelectedCurrentHero{"LobbySelectedCurrentHero"};  // a key of heroes
  // An owned hero's key; every assignment also moves LobbySelectedCurrentHero to it.
  ObservableValue<std::int32_t> PlayerCurrentHero{"PlayerCurrentHero"};
  ObservableValue<std::int32_t> PlayerCurrentHeroWeapon{"PlayerCurrentHeroWeapon"};  // an owned weapon's key

  // "GameInfo_FirstStart": written with the local time of the first start when absent.
  engine::DateTime GameInfoFirstStart() const { return _gameInfoFirstStart; }

  // --- Not persisted ---
  std::int32_t chestNormalBoughForAllTime = 0;  // normal chests bought in the shop this run of the game
  std::int32_t ChestGoldBoughForAllTime = 0;    // gold chests bought in the shop this run of the game
  std::list<int> heroeslinkedListCache;         // keys of `heroes` in table order, for lobby browsing
  engine::Ref<engine::Slider> slider;           // the level timer bar; may be unset

  // The designer's tables, filled at creation.
  ItemsPrefabs amounts;
  ItemsPrefabs heroes;
  ItemsPrefabs weapons;

  // Run statistics, from 0 at every creation.
  std::int32_t numberOfSkeletonsKilled = 0;       // enemies struck down
  std::int32_t numberOfSkeletonsMissed = 0;       // enemies that got past the hero
  std::int32_t numberOfKillMissed = 0;            // "Kill" objects that got past the hero
  std::int32_t skeletonsKilledComboSequence = 0;  // the current streak; 0 when one is missed
  std::int32_t comboMax = 0;                      // the longest streak
  std::int32_t comboMultiplier = 1;               // multiplies an enemy's gold; nothing changes it

  // The owned hero whose key is PlayerCurrentHero: the record in PlayerHeroes itself, valid until
  // PlayerHeroes is next assigned. Null when none is owned.
  const PlayerItem* GetPlayerCurrentHero() const;
  // The same for the weapon.
  const PlayerItem* GetPlayerCurrentHeroWeapon() const;
  bool PlayerHasHero(int key) const;

  // The hero shown in the lobby, owned or not, count 1.
  PlayerItem GetLobbyHero();
  // Its neighbours in table order: after the last comes the first, before the first the last.
  // Neither moves the lobby hero.
  PlayerItem GetLobbyHeroRight();
  PlayerItem GetLobbyHeroLeft();

  // Grants the hero (callers pass one not yet owned) and makes it current; does not save the list.
  void PlayerHeroesAdd(const ItemPair& pair);
  // Grants the weapon and makes it current; does not save the list.
  void PlayerWeaponsAdd(const ItemPair& pair);
  // Writes "PlayerHeroes", then "PlayerWeapons".
  void SaveItems();

  // --- Chests. A chest is used up before its reward is worked out; counters and gems are stored
  // at once, the owned lists by SaveItems. Every grant is traced (kind "economy").
  // One gold chest, if any: a hero or (on an even draw) a weapon the player does not own yet,
  // made current; the lists are saved and the reward show plays even when nothing was left to
  // grant. A granted hero's model stands at the reward spot for 5 s.
  void OpenChestGold();
  // One normal chest, if any: 5 to 14 gems, shown for a second in the chest-rewards panel.
  void OpenChestNormal();
  // The chest-rewards panel over the lobby for one second of game time.
  engine::Routine StartRewardSequence();

 protected:
  // Loads everything from the save store, then registers as the instance (calls the base).
  void OnCreate() override;
  // Moves the level timer bar (once per physics step).
  void OnFixedUpdate() override;

 private:
  // What is known about one stored item list that could not be read.
  struct DamagedList {
    bool pending = false;  // damaged, and not yet kept aside: SaveItems must not write over it
  };

  void LoadTables();
  std::vector<PlayerItem> LoadOwned(std::string_view key, const ItemsPrefabs& table,
                                    std::string_view tableName, DamagedList& damaged);
  void AttachAssets(std::vector<PlayerItem>& items, const ItemsPrefabs& table, std::string_view key);
  // The granted hero's model at the reward spot for 5 s, in one of its idle motions.
  void ShowGrantedHero(const ItemPair& pair);
  // A stored count or balance; a negative one is damaged and reads as 0 (error line).
  std::int32_t ReadCount(const char* key);
  int OwnedOrFallback(std::string_view key, int stored, const std::vector<PlayerItem>& owned) const;
  // The lobby hero's key, or the current hero's when it is not a key of `heroes` (error line).
  int LobbyKey();
  PlayerItem HeroItem(int key) const;
  // Keeps the damaged list under `key` in "<key>.damaged" (SaveStore::KeepAside); false when it
  // could not (the store says why).
  bool KeepDamagedAside(std::string_view key);
  // False when a damaged list is still not kept aside (tried again here): SaveItems would refuse.
  bool ListsCanBeSaved();
  void SaveList(std::string_view key, const std::vector<PlayerItem>& items, DamagedList& damaged);

  engine::DateTime _gameInfoFirstStart;
  DamagedList _heroesDamaged;
  DamagedList _weaponsDamaged;
};

void to_json(nlohmann::json& json, const KoInventoryAndStatsManager::PlayerItem& item);
// Strict: the three fields must be present 32-bit integers (nlohmann::json::exception otherwise).
void from_json(const nlohmann::json& json, KoInventoryAndStatsManager::PlayerItem& item);

}  // namespace KO::Scripts
