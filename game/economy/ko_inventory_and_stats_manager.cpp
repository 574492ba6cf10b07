/*
 * Holds what the player owns (gold, gems, chests, heroes and weapons) and keeps it in step with
 * the save store. Start-up settles the item tables, loads the saved values and repairs them
 * against those tables, then registers the instance. The single numbers are saved by handlers that
 * run when they are assigned, whereas the two owned lists are written by SaveItems, which holds
 * back a list while the damaged one stored under its key is not yet kept aside. The chest
 * operations draw a reward, change these values inside a save transaction and then start the show
 * in the UI.
 */
#include "game/economy/ko_inventory_and_stats_manager.h"

#include <algorithm>
#include <array>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>

#include "core/boot/static_state.h"
#include "core/boot/vexa_log.h"
#include "engine/anim/animator.h"
#include "engine/core/trace.h"
#include "engine/engine.h"
#include "engine/platform/application/random.h"
#include "engine/render/texture2d.h"
#include "engine/resources/asset.h"
#include "engine/resources/resources.h"
#include "engine/save/date_time_text.h"
#include "engine/save/save_store.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/scene/transform.h"
#include "engine/task/waits.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/economy/ko_balance.h"
#include "game/economy/ko_economy_trace.h"
#include "game/economy/ko_item_models.h"
#include "game/economy/ko_reward_manager.h"
#include "game/flow/ko_timer.h"
#include "game/ui/ko_shop_chest_rewards.h"
#include "game/ui/ko_ui.h"

namespace KO::Scripts {

namespace {

using PlayerItem = KoInventoryAndStatsManager::PlayerItem;

constexpr std::string_view kTag = "KoInventoryAndStatsManager";
constexpr const char* kItemsResource = "items";  // content/data/items.json

void Error(const std::string& message) {
  VexaLog::LogError(kTag, message);
}

// Read in both directions, by ParseKoItemType and by ToString, so a new kind needs a row here and
// a larger array size. The message for an unknown type in ParseTable spells the names out by hand
// and has to grow with it.
constexpr std::array<std::pair<KoItemType, std::string_view>, 5> kTypeNames{{
    {KoItemType::Gold, "Gold"},
    {KoItemType::Gem, "Gem"},
    {KoItemType::Hero, "Hero"},
    {KoItemType::Weapon, "Weapon"},
    {KoItemType::Shield, "Shield"},
}};

// What is wrong with the items data: the field ("heroes[2].key") and why.
struct TableProblem {
  // Thrown by value and not derived from std::exception, so a handler for that class would miss
  // it; ParseItemTables and LoadTables catch it by its own type.
  std::string field;
  std::string reason;
};

// An empty prefab or sprite is allowed and means there is none: LoadPrefab and LoadSprite then
// return null without asking the resource loader.
std::shared_ptr<KoItemAsset> MakeAsset(KoItemType type, std::string name, std::string prefab,
                                       std::string sprite) {
  auto asset = std::make_shared<KoItemAsset>();
  asset->koItemType = type;
  asset->name = std::move(name);
  asset->prefab = std::move(prefab);
  asset->sprite = std::move(sprite);
  return asset;
}

// Tells an absent field, which gives nullopt, from one of the wrong kind, which throws. An
// explicit JSON null counts as the wrong kind: contains finds it and is_string is false, so a null
// prefab in heroes[1] is reported as heroes[1].prefab.
std::optional<std::string> OptionalString(const nlohmann::json& entry, const char* name,
                                          const std::string& field) {
  if (!entry.contains(name)) return std::nullopt;
  const nlohmann::json& value = entry.at(name);
  if (!value.is_string())
    throw TableProblem{field + "." + name, fmt::format("is a JSON {}, not a string", value.type_name())};
  return value.get<std::string>();
}

// Throws at the first problem, so the caller gets a complete table or none. An empty array passes
// here and is refused later by CheckTables.
ItemsPrefabs ParseTable(const nlohmann::json& data, const char* name) {
  const std::string table = name;
  if (!data.contains(name)) throw TableProblem{table, "is missing"};
  const nlohmann::json& list = data.at(name);
  if (!list.is_array())
    throw TableProblem{table, fmt::format("is a JSON {}, not an array", list.type_name())};
  ItemsPrefabs items;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string field = fmt::format("{}[{}]", table, i);
    const nlohmann::json& entry = list[i];
    if (!entry.is_object())
      throw TableProblem{field, fmt::format("is a JSON {}, not an object", entry.type_name())};
    if (!entry.contains("key")) throw TableProblem{field + ".key", "is missing"};
    const nlohmann::json& key = entry.at("key");
    if (!key.is_number_integer())
      throw TableProblem{field + ".key", fmt::format("is a JSON {}, not an integer", key.type_name())};
    // Read at 64 bits so that a key such as 3000000000 arrives whole and is refused with its own
    // value in the message; read straight into 32 bits it would turn into a different key.
    const auto keyValue = key.get<std::int64_t>();
    if (keyValue < std::numeric_limits<std::int32_t>::min() ||
        keyValue > std::numeric_limits<std::int32_t>::max())
      throw TableProblem{field + ".key", fmt::format("{} does not fit 32 bits", keyValue)};
    if (!entry.contains("type")) throw TableProblem{field + ".type", "is missing"};
    const nlohmann::json& typeName = entry.at("type");
    if (!typeName.is_string())
      throw TableProblem{field + ".type", fmt::format("is a JSON {}, not a string", typeName.type_name())};
    const std::optional<KoItemType> type = ParseKoItemType(typeName.get<std::string>());
    if (!type)
      throw TableProblem{field + ".type", fmt::format("\"{}\" is not one of Gold, Gem, Hero, Weapon, Shield",
                                                      typeName.get<std::string>())};
    const int itemKey = static_cast<int>(keyValue);
    if (items.ContainsKey(itemKey))
      throw TableProblem{field + ".key", fmt::format("key {} is listed twice", itemKey)};
    // C++ does not fix the order in which arguments are evaluated, so when two optional fields of
    // one entry are wrong, either may be the one reported.
    items.Add(itemKey, MakeAsset(*type, OptionalString(entry, "name", field).value_or(""),
                                 OptionalString(entry, "prefab", field).value_or(""),
                                 OptionalString(entry, "sprite", field).value_or("")));
  }
  return items;
}

// The defaults of a new player name key 0 of both item tables, and the gold chest looks up gold
// as key 0 of the currencies.
void CheckTables(const ItemTables& tables) {
  if (!tables.amounts.ContainsKey(0)) throw TableProblem{"amounts", "has no entry with key 0 (gold)"};
  for (const auto& [name, table] :
       {std::pair{"heroes", &tables.heroes}, std::pair{"weapons", &tables.weapons}}) {
    // LoadOwned dereferences begin() of these two tables and hands that entry to the player, so
    // they must not be empty and key 0 must come first. In amounts key 0 just has to exist,
    // because it is looked up by key.
    if (table->Count() == 0) throw TableProblem{name, "is empty"};
    if (const int first = table->begin()->first; first != 0)
      throw TableProblem{fmt::format("{}[0].key", name),
                         fmt::format("is {}; the first entry must have key 0 (a new player owns it)", first)};
  }
}

void ReportBadTables(std::string_view file, const TableProblem& problem) {
  Error(fmt::format(
      "item tables '{}': {}: {}; the built-in tables (one hero, one weapon, gold and gems) are used", file,
      problem.field, problem.reason));
}

// Tables set through UseItemTables; while this is empty, LoadTables reads the items file. As a
// static inside a function it is constructed at first use, whatever order other static objects are
// set up in.
std::optional<ItemTables>& TablesInUse() {
  static std::optional<ItemTables> tables;
  return tables;
}

void ResetTablesInUse() {
  TablesInUse().reset();
}

// Stable, so items that share a key keep their stored order; from_json does not look for
// duplicates. With the lists sorted, a search from the front such as the one in OwnedOrFallback
// meets the lowest key first.
void SortByKey(std::vector<PlayerItem>& items) {
  std::stable_sort(items.begin(), items.end(),
                   [](const PlayerItem& a, const PlayerItem& b) { return a.itemKey < b.itemKey; });
}

// Stricter than a plain get for 32 bits, which would cut 2.7 to 2 and narrow 3000000000. Both are
// thrown as JSON exceptions, like the missing field, so the one handler in LoadOwned covers them.
std::int32_t IntField(const nlohmann::json& json, const char* name) {
  const nlohmann::json& value = json.at(name);  // out_of_range (a json exception) when missing
  if (!value.is_number_integer())
    throw nlohmann::json::type_error::create(
        302, fmt::format("{} is a {}, not an integer", name, value.type_name()), &json);
  const auto number = value.get<std::int64_t>();
  if (number < std::numeric_limits<std::int32_t>::min() || number > std::numeric_limits<std::int32_t>::max())
    throw nlohmann::json::out_of_range::create(406, fmt::format("{} {} does not fit 32 bits", name, number),
                                               &json);
  return static_cast<std::int32_t>(number);
}

// A saver of one scalar: writes every assigned value under `key`.
ObservableValue<std::int32_t>::Handler IntSaver(const char* key) {
  // The lambda captures the pointer and not the text, so key must outlive the handler; the callers
  // here pass string literals. The store is looked up at each save, so the value goes to the store
  // that is current at that moment.
  return [key](const std::int32_t& value) { engine::SaveStore::Current().SetInt(key, value); };
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Item kinds, assets and owned items

std::optional<KoItemType> ParseKoItemType(std::string_view name) {
  // The match is exact and case-sensitive: "Gem" is found, "gem" gives nullopt.
  for (const auto& [type, text] : kTypeNames)
    if (text == name) return type;
  return std::nullopt;
}

std::string_view ToString(KoItemType type) {
  for (const auto& [value, text] : kTypeNames)
    if (value == type) return text;
  // Possible for a saved item, because from_json casts the stored number to KoItemType without
  // checking it against the names.
  return "Unknown";
}

std::shared_ptr<engine::Template> KoItemAsset::LoadPrefab() const {
  if (prefab.empty()) return nullptr;
  return engine::Resources::Load<engine::Template>(prefab);
}

std::shared_ptr<engine::Texture2D> KoItemAsset::LoadSprite() const {
  if (sprite.empty()) return nullptr;
  return engine::Resources::Load<engine::Texture2D>(sprite);
}

std::string KoItemAsset::ToString() const {
  return name + " (KoItemAsset)";
}

// The kind is read from asset before asset is moved into Asset. Members are initialised in the
// order the class declares them, whatever the order written here, so itemType has to be declared
// before Asset. A null asset gives the enum value 0.
KoInventoryAndStatsManager::PlayerItem::PlayerItem(int key, std::shared_ptr<KoItemAsset> asset, int count)
    : itemType(asset ? asset->koItemType : static_cast<KoItemType>(0)),
      itemKey(key),
      itemCount(count),
      Asset(std::move(asset)) {}

KoInventoryAndStatsManager::PlayerItem::PlayerItem(const ItemPair& pair, int count)
    : PlayerItem(pair.first, pair.second, count) {}

// The asset is left out because it can be found again by key. The kind is stored as its number, so
// renumbering KoItemType would change the meaning of existing saves.
void to_json(nlohmann::json& json, const KoInventoryAndStatsManager::PlayerItem& item) {
  json = nlohmann::json{{"itemType", static_cast<std::int32_t>(item.itemType)},
                        {"itemKey", item.itemKey},
                        {"itemCount", item.itemCount}};
}

// Leaves the item without an asset; LoadOwned calls AttachAssets next to look it up by key.
void from_json(const nlohmann::json& json, KoInventoryAndStatsManager::PlayerItem& item) {
  item.itemType = static_cast<KoItemType>(IntField(json, "itemType"));
  item.itemKey = IntField(json, "itemKey");
  item.itemCount = IntField(json, "itemCount");
  item.Asset.reset();
}

// ---------------------------------------------------------------------------------------------
// Item tables

ItemTables KoInventoryAndStatsManager::LoadItemTables() {
  auto asset = engine::Resources::Load<engine::DataAsset>(kItemsResource);
  if (!asset) {
    // The resource loader has said so already when the file exists but is not JSON.
    const std::string file =
        (engine::Resources::ContentRoot() / (std::string(kItemsResource) + ".json")).string();
    ReportBadTables(file, {"the file", "is missing or is not valid JSON"});
    return BuiltInItemTables();
  }
  return ParseItemTables(asset->Data(), asset->Path());
}

// The three tables are taken together or not at all: a problem in weapons also drops the amounts
// and heroes already read, so file entries are not mixed with built-in ones.
ItemTables KoInventoryAndStatsManager::ParseItemTables(const nlohmann::json& data, std::string_view file) {
  try {
    if (!data.is_object())
      throw TableProblem{"the file", fmt::format("is a JSON {}, not an object", data.type_name())};
    ItemTables tables;
    tables.amounts = ParseTable(data, "amounts");
    tables.heroes = ParseTable(data, "heroes");
    tables.weapons = ParseTable(data, "weapons");
    CheckTables(tables);
    return tables;
  } catch (const TableProblem& problem) {
    ReportBadTables(file, problem);
    return BuiltInItemTables();
  }
}

// Not run through CheckTables, so an edit here has to keep its rules by hand: key 0 in amounts,
// and key 0 as the first entry of heroes and weapons.
ItemTables KoInventoryAndStatsManager::BuiltInItemTables() {
  ItemTables tables;
  tables.amounts.Add(0, MakeAsset(KoItemType::Gold, "Gold", "", ""));
  tables.amounts.Add(1, MakeAsset(KoItemType::Gem, "Gems", "", ""));
  tables.heroes.Add(0, MakeAsset(KoItemType::Hero, "Knight", "Hero_Knight", "hero_knight"));
  tables.weapons.Add(0, MakeAsset(KoItemType::Weapon, "Sword", "Weapon_Sword", "weapon_sword"));
  return tables;
}

// Stores the tables unchecked; LoadTables checks them when a manager starts, and one that has
// already started keeps its own copy. Passing nullopt goes back to the items file, as does the
// registered reset.
void KoInventoryAndStatsManager::UseItemTables(std::optional<ItemTables> tables) {
  vexa_detail::RegisterStaticReset(&ResetTablesInUse);
  TablesInUse() = std::move(tables);
}

// The result stays within 0 to 2147483647. From 2147483600 a gain of 100 gives the sum 2147483700,
// which becomes 2147483647; from 5 an amount of -8 gives -3, which becomes 0.
std::int32_t KoInventoryAndStatsManager::SaturatingAdd(std::int32_t value, std::int64_t amount) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  // Both fit in 64 bits with room: |amount| is clamped first.
  const std::int64_t sum = std::int64_t{value} + std::clamp<std::int64_t>(amount, -2 * kMax, 2 * kMax);
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, 0, kMax));
}

// Reports the part of a gain that does not fit. From 2147483600 with a gain of 100 the value rises
// by 47, so 53 is reported as not added. The comparison needs the old value, so it comes before
// Set. A loss that stops at 0 is not reported.
void KoInventoryAndStatsManager::AddSaturating(ObservableValue<std::int32_t>& value, std::int64_t amount) {
  const std::int32_t result = SaturatingAdd(value.Value(), amount);
  if (amount > 0 && result - std::int64_t{value.Value()} < amount)
    Error(fmt::format("\"{}\" is at its largest value ({}); {} of the gain of {} is not added", value.Name(),
                      result, amount - (result - std::int64_t{value.Value()}), amount));
  value.Set(result);
}

// Linear and not clamped: an input beyond inMax gives a result beyond outMax. inMin and inMax must
// differ, or the division is by zero.
float KoInventoryAndStatsManager::Map(float value, float inMin, float inMax, float outMin, float outMax) {
  return (value - inMin) * (outMax - outMin) / (inMax - inMin) + outMin;
}

void KoInventoryAndStatsManager::LoadTables() {
  ItemTables tables;
  if (const std::optional<ItemTables>& given = TablesInUse()) {
    try {
      CheckTables(*given);
      // Copied and not moved, so the tables set in code are still there for the next manager that
      // starts.
      tables = *given;
    } catch (const TableProblem& problem) {
      ReportBadTables("tables set in code", problem);
      tables = BuiltInItemTables();
    }
  } else {
    tables = LoadItemTables();
  }
  amounts = std::move(tables.amounts);
  heroes = std::move(tables.heroes);
  weapons = std::move(tables.weapons);
}

// ---------------------------------------------------------------------------------------------
// Start-up

void KoInventoryAndStatsManager::OnCreate() {
  // Must come first, because the owned lists and the current hero and weapon are checked against
  // these tables further down.
  LoadTables();
  // Read now, so a refused balance file is reported as the game starts, not at the first strike.
  (void)KoBalance::InUse();
  engine::SaveStore& store = engine::SaveStore::Current();

  // Gold and gems, then the chests: a saver first, so the loaded value is written back at once.
  PlayerGold.SubscribeFuture(IntSaver("PlayerGold"));
  PlayerGold.Set(ReadCount("PlayerGold"));
  PlayerGems.SubscribeFuture(IntSaver("PlayerGems"));
  PlayerGems.Set(ReadCount("PlayerGems"));
  ChestNormal.SubscribeFuture(IntSaver("ChestNormal"));
  ChestNormal.Set(ReadCount("ChestNormal"));
  ChestGold.SubscribeFuture(IntSaver("ChestGold"));
  ChestGold.Set(ReadCount("ChestGold"));

  // Items: the lobby's browsing order, then the owned lists with their assets.
  heroeslinkedListCache.clear();
  // The lobby's left and right steps walk this copy of the table's keys. It is filled here alone,
  // so a later change to heroes would have to rebuild it.
  for (const auto& [key, asset] : heroes) heroeslinkedListCache.push_back(key);
  // No saver is attached to the lists here, so a list that LoadOwned repaired is not written back
  // at start. It reaches the store with the next SaveItems.
  PlayerHeroes.Set(LoadOwned("PlayerHeroes", heroes, "heroes", _heroesDamaged));
  PlayerWeapons.Set(LoadOwned("PlayerWeapons", weapons, "weapons", _weaponsDamaged));

  // Comes before PlayerCurrentHero gets its handler, because that handler assigns this value too
  // and the saver has to be in place by then.
  LobbySelectedCurrentHero.SubscribeFuture(IntSaver("LobbySelectedCurrentHero"));
  LobbySelectedCurrentHero.Set(store.GetInt("LobbySelectedCurrentHero", 0));
  // The lobby always shows the current hero after it changes, also at every start.
  PlayerCurrentHero.SubscribeFuture([this](const std::int32_t& key) {
    LobbySelectedCurrentHero.Set(key);
    engine::SaveStore::Current().SetInt("PlayerCurrentHero", key);
  });
  // Needs the owned heroes with their assets, so it has to follow the loading of PlayerHeroes; the
  // weapon below depends on PlayerWeapons in the same way.
  PlayerCurrentHero.Set(
      OwnedOrFallback("PlayerCurrentHero", store.GetInt("PlayerCurrentHero", 0), PlayerHeroes.Value()));
  PlayerCurrentHeroWeapon.SubscribeFuture(IntSaver("PlayerCurrentHeroWeapon"));
  PlayerCurrentHeroWeapon.Set(OwnedOrFallback(
      "PlayerCurrentHeroWeapon", store.GetInt("PlayerCurrentHeroWeapon", 0), PlayerWeapons.Value()));

  // First start: kept from the very first run, so the shop's first-days offer ends.
  if (store.HasKey("GameInfo_FirstStart")) {
    // A damaged value reads as now (the store says so) and is left as it is.
    _gameInfoFirstStart = store.GetDateTime("GameInfo_FirstStart", engine::DateTime::Now());
  } else {
    _gameInfoFirstStart = engine::DateTime::Now();
    store.SetDateTime("GameInfo_FirstStart", _gameInfoFirstStart);
  }

  // The trace below depends on this step, since EconomyState gives null until there is an
  // instance.
  VexaSingleton::OnCreate();  // registers the instance
  // What the save store gave, as the starting point of the run's economy records.
  if (engine::Trace::Enabled()) engine::Trace::Write("inventory", {{"state", EconomyState()}});
}

// Returns a list that is never empty and is sorted by key. A missing, unreadable or empty list
// becomes the table's first entry. A stored list with key 7 alone, which the table lacks, keeps 7
// and gains key 0, so the result is 0 and 7. The table must not be empty, which CheckTables
// ensures.
std::vector<PlayerItem> KoInventoryAndStatsManager::LoadOwned(std::string_view key, const ItemsPrefabs& table,
                                                              std::string_view tableName,
                                                              DamagedList& damaged) {
  engine::SaveStore& store = engine::SaveStore::Current();
  const ItemPair& first = *table.begin();
  std::vector<PlayerItem> items;
  if (store.HasKey(key)) {
    // Null when the store could not read a list of records there (it wrote why).
    nlohmann::json stored = store.GetList(key, nlohmann::json());
    bool readable = !stored.is_null();
    if (readable) {
      try {
        items = stored.get<std::vector<PlayerItem>>();
      } catch (const nlohmann::json::exception& e) {
        Error(fmt::format("\"{}\" holds records that are not owned items ({})", key, e.what()));
        readable = false;
      }
    }
    if (!readable) {
      // Pending means that the damaged data still exists under its own key alone, so SaveList must
      // not overwrite it yet. The player starts with the first entry in either case.
      damaged.pending = !KeepDamagedAside(key);
      items.clear();
    } else if (items.empty()) {
      Error(fmt::format("\"{}\" holds no items; the player owns the first of {} again", key, tableName));
    }
  }
  if (items.empty()) items.emplace_back(first, 1);

  AttachAssets(items, table, key);
  // Something must be playable: when no owned item is in the table, the first entry is owned too.
  const bool playable =
      std::any_of(items.begin(), items.end(), [](const PlayerItem& item) { return item.Asset; });
  if (!playable) {
    Error(
        fmt::format("\"{}\" holds no item of the {} table; the player owns its first entry (key {}) as well",
                    key, tableName, first.first));
    items.emplace_back(first, 1);
  }
  SortByKey(items);
  return items;
}

// An unknown key is reported but kept, so the item becomes usable again if a later table lists it.
// Code that reads Asset therefore has to expect null.
void KoInventoryAndStatsManager::AttachAssets(std::vector<PlayerItem>& items, const ItemsPrefabs& table,
                                              std::string_view key) {
  for (PlayerItem& item : items) {
    if (!table.TryGetValue(item.itemKey, item.Asset)) {
      item.Asset.reset();
      Error(fmt::format("\"{}\" holds item key {}, which no item table has; it stays owned, without an asset",
                        key, item.itemKey));
    }
  }
}

// A missing key reads as 0. OnCreate assigns the result after attaching the saver, so a stored -3
// is reported, becomes 0 and is written back as 0.
std::int32_t KoInventoryAndStatsManager::ReadCount(const char* key) {
  const std::int32_t stored = engine::SaveStore::Current().GetInt(key, 0);
  if (stored >= 0) return stored;
  // Nothing the game does spends below 0, so a negative value is damage, not a debt to keep.
  Error(fmt::format("\"{}\" is {}, which is not a count; it reads as 0", key, stored));
  return 0;
}

// Makes sure the item in use is owned and has an asset. If 5 is stored and the player owns 0 and
// 2, both with assets, the answer is 0. The list must not be empty, because front() is the last
// resort; LoadOwned guarantees that.
int KoInventoryAndStatsManager::OwnedOrFallback(std::string_view key, int stored,
                                                const std::vector<PlayerItem>& owned) const {
  const auto match = std::find_if(owned.begin(), owned.end(),
                                  [stored](const PlayerItem& item) { return item.itemKey == stored; });
  if (match != owned.end() && match->Asset) return stored;
  // An owned item the tables no longer know has no model to show or hold, so it cannot be in use.
  const auto usable =
      std::find_if(owned.begin(), owned.end(), [](const PlayerItem& item) { return item.Asset; });
  const int fallback = usable != owned.end() ? usable->itemKey : owned.front().itemKey;
  Error(fmt::format("\"{}\" is {}, which the player {}; it becomes {}", key, stored,
                    match == owned.end() ? "does not own" : "owns but no item table has", fallback));
  return fallback;
}

// ---------------------------------------------------------------------------------------------
// Damaged lists

bool KoInventoryAndStatsManager::KeepDamagedAside(std::string_view key) {
  // The result answers whether the stored list may now be overwritten, not whether a copy was made
  // by this call. The copy of PlayerHeroes goes under PlayerHeroes.damaged.
  const std::string sideKey = std::string(key) + ".damaged";
  switch (engine::SaveStore::Current().KeepAside(key, sideKey)) {
    case engine::SaveStore::AsideResult::Kept:
      Error(fmt::format("the damaged \"{}\" was kept, as it was stored, under \"{}\"", key, sideKey));
      return true;
    case engine::SaveStore::AsideResult::AlreadyKept:    // by an earlier start
    case engine::SaveStore::AsideResult::NothingStored:  // nothing there any more, so nothing to protect
      return true;
    case engine::SaveStore::AsideResult::Failed:  // the store wrote why
      break;
  }
  return false;
}

void KoInventoryAndStatsManager::SaveList(std::string_view key, const std::vector<PlayerItem>& items,
                                          DamagedList& damaged) {
  // The copy that failed at start is tried again before the write, since SetList would replace the
  // one damaged original. If it fails again, the list in memory stays ahead of the store until a
  // later save succeeds.
  if (damaged.pending) {
    damaged.pending = !KeepDamagedAside(key);
    if (damaged.pending) {
      Error(fmt::format("\"{}\" was not saved: the damaged list stored there could not be kept aside", key));
      return;
    }
  }
  engine::SaveStore::Current().SetList(key, items);
}

// ---------------------------------------------------------------------------------------------
// Operations

const PlayerItem* KoInventoryAndStatsManager::GetPlayerCurrentHero() const {
  // The result points into the owned list, so it must not be kept across a change such as
  // PlayerHeroesAdd, which replaces that list. It is null when the current key is not owned.
  const auto& owned = PlayerHeroes.Value();
  const int key = PlayerCurrentHero.Value();
  const auto found =
      std::find_if(owned.begin(), owned.end(), [key](const PlayerItem& item) { return item.itemKey == key; });
  return found != owned.end() ? &*found : nullptr;
}

const PlayerItem* KoInventoryAndStatsManager::GetPlayerCurrentHeroWeapon() const {
  const auto& owned = PlayerWeapons.Value();
  const int key = PlayerCurrentHeroWeapon.Value();
  const auto found =
      std::find_if(owned.begin(), owned.end(), [key](const PlayerItem& item) { return item.itemKey == key; });
  return found != owned.end() ? &*found : nullptr;
}

bool KoInventoryAndStatsManager::PlayerHasHero(int key) const {
  const auto& owned = PlayerHeroes.Value();
  return std::any_of(owned.begin(), owned.end(),
                     [key](const PlayerItem& item) { return item.itemKey == key; });
}

// Gives a key the hero table has: the lobby's choice, else the current hero, else the first hero.
// The bad value itself is not corrected, so the error is written again on each call until
// something assigns a new one.
int KoInventoryAndStatsManager::LobbyKey() {
  const int lobby = LobbySelectedCurrentHero.Value();
  if (heroes.ContainsKey(lobby)) return lobby;
  const int current = PlayerCurrentHero.Value();
  const int shown = heroes.ContainsKey(current) ? current : heroes.begin()->first;
  Error(fmt::format("\"LobbySelectedCurrentHero\" is {}, which is not a hero of the table; hero {} is used",
                    lobby, shown));
  return shown;
}

// Describes a hero of the table whether or not the player owns it, so the count of 1 says nothing
// about ownership; PlayerHasHero answers that. A key the table lacks gives an item without an
// asset.
PlayerItem KoInventoryAndStatsManager::HeroItem(int key) const {
  std::shared_ptr<KoItemAsset> asset;
  heroes.TryGetValue(key, asset);
  return PlayerItem(key, std::move(asset), 1);
}

PlayerItem KoInventoryAndStatsManager::GetLobbyHero() {
  return HeroItem(LobbyKey());
}

// Steps to the next key in table order and wraps at the end: with keys 0, 1 and 2 the hero right
// of 2 is 0. The selection is not changed.
PlayerItem KoInventoryAndStatsManager::GetLobbyHeroRight() {
  const int key = LobbyKey();
  auto node = std::find(heroeslinkedListCache.begin(), heroeslinkedListCache.end(), key);
  if (node != heroeslinkedListCache.end()) ++node;
  return HeroItem(node != heroeslinkedListCache.end() ? *node : heroeslinkedListCache.front());
}

// The mirror of GetLobbyHeroRight: with keys 0, 1 and 2 the hero left of 0 is 2. begin() is tested
// first because std::prev must not be applied to it.
PlayerItem KoInventoryAndStatsManager::GetLobbyHeroLeft() {
  const int key = LobbyKey();
  auto node = std::find(heroeslinkedListCache.begin(), heroeslinkedListCache.end(), key);
  if (node == heroeslinkedListCache.begin() || node == heroeslinkedListCache.end())
    return HeroItem(heroeslinkedListCache.back());
  return HeroItem(*std::prev(node));
}

// The list is assigned before the current hero, so whoever reacts to the new current key already
// finds the hero owned. The caller must pass a hero not owned yet, because a duplicate would
// become a second entry. The new key is saved at once by its handler, the list when SaveItems
// runs.
void KoInventoryAndStatsManager::PlayerHeroesAdd(const ItemPair& pair) {
  VexaLog::Log(
      kTag, fmt::format("PlayerHeroes add[{}, {}]", pair.first, pair.second ? pair.second->ToString() : ""));
  std::vector<PlayerItem> owned = PlayerHeroes.Value();
  owned.emplace_back(pair, 1);
  SortByKey(owned);
  PlayerHeroes.Set(std::move(owned));
  PlayerCurrentHero.Set(pair.first);
}

// Follows PlayerHeroesAdd in its order and its rules, and makes the new weapon the one in use.
void KoInventoryAndStatsManager::PlayerWeaponsAdd(const ItemPair& pair) {
  VexaLog::Log(
      kTag, fmt::format("PlayerWeapons add[{}, {}]", pair.first, pair.second ? pair.second->ToString() : ""));
  std::vector<PlayerItem> owned = PlayerWeapons.Value();
  owned.emplace_back(pair, 1);
  SortByKey(owned);
  PlayerWeapons.Set(std::move(owned));
  PlayerCurrentHeroWeapon.Set(pair.first);
}

void KoInventoryAndStatsManager::SaveItems() {
  SaveList("PlayerHeroes", PlayerHeroes.Value(), _heroesDamaged);
  SaveList("PlayerWeapons", PlayerWeapons.Value(), _weaponsDamaged);
}

// ---------------------------------------------------------------------------------------------
// Chests

namespace {

// The entries of `table`, in table order, whose key no item of `owned` has.
std::vector<ItemsPrefabs::value_type> NotOwned(const ItemsPrefabs& table,
                                               const std::vector<PlayerItem>& owned) {
  std::vector<ItemsPrefabs::value_type> missing;
  for (const auto& entry : table) {
    const bool has = std::any_of(owned.begin(), owned.end(),
                                 [&entry](const PlayerItem& item) { return item.itemKey == entry.first; });
    if (!has) missing.push_back(entry);
  }
  return missing;
}

// A uniform draw from `min` to `max`, both included.
int Draw(int min, int max) {
  // The draw is made with max + 1 as the upper limit, so max must be below the largest int or the
  // addition overflows.
  return engine::Random::Range(min, max + 1);
}

}  // namespace

bool KoInventoryAndStatsManager::ListsCanBeSaved() {
  // Both lists are tried even if the first one fails. The pairs are copies, but they hold
  // pointers, so the new pending state reaches the members.
  for (auto [key, damaged] :
       {std::pair{"PlayerHeroes", &_heroesDamaged}, std::pair{"PlayerWeapons", &_weaponsDamaged}})
    if (damaged->pending) damaged->pending = !KeepDamagedAside(key);
  return !_heroesDamaged.pending && !_weaponsDamaged.pending;
}

void KoInventoryAndStatsManager::OpenChestGold() {
  if (ChestGold.Value() <= 0) return;
  // A grant that could not be saved would cost the chest for nothing: with a damaged list that
  // still cannot be kept aside, the chest stays shut.
  if (!ListsCanBeSaved()) {
    Error(
        "a gold chest was not opened: a damaged item list could not be kept aside, so a grant could not be "
        "saved; "
        "the chest stays");
    TraceEconomy("open gold chest", 0, "ChestGold", ChestGold.Value(),
                 {{"refused", "the item lists cannot be saved"}});
    return;
  }
  // The chest, the lists and the current hero or weapon reach the file together or not at all.
  engine::SaveTransaction transaction(engine::SaveStore::Current());
  // The chest is spent before the draw, so it is used up even when the player already owns
  // everything in the drawn table and gets nothing.
  ChestGold.Set(ChestGold.Value() - 1);
  TraceEconomy("open gold chest", 1, "ChestGold", ChestGold.Value());

  std::vector<std::pair<std::shared_ptr<KoItemAsset>, int>> rewards;
  // The gold the chest "holds" heads the list for the show; it is not paid into the purse.
  std::shared_ptr<KoItemAsset> gold;
  amounts.TryGetValue(0, gold);
  const KoRoll& shown = KoBalance::InUse().goldChestShownGold;
  rewards.emplace_back(gold, Draw(shown.min, shown.max));

  // An even draw between the two tables, made before looking at what is missing. A complete table
  // is not swapped for the other one: a player with every hero and no new draw left there gets
  // nothing, even if weapons are missing.
  const bool hero = Draw(0, 1) == 0;
  const ItemsPrefabs& table = hero ? heroes : weapons;
  const std::vector<ItemsPrefabs::value_type> missing =
      NotOwned(table, hero ? PlayerHeroes.Value() : PlayerWeapons.Value());
  if (missing.empty()) {
    TraceEconomy(hero ? "grant nothing: every hero is owned" : "grant nothing: every weapon is owned", 0,
                 hero ? "heroes" : "weapons",
                 static_cast<int>(hero ? PlayerHeroes.Value().size() : PlayerWeapons.Value().size()));
  } else {
    // Each missing entry has the same chance: with three missing, the draw is from 0 to 2. The
    // cast to int matches Draw, and the list is known not to be empty here.
    const ItemsPrefabs::value_type pair =
        missing[static_cast<std::size_t>(Draw(0, static_cast<int>(missing.size()) - 1))];
    if (hero) {
      PlayerHeroesAdd(pair);
      ShowGrantedHero(pair);
    } else {
      PlayerWeaponsAdd(pair);
    }
    rewards.emplace_back(pair.second, 1);
    // An entry without an asset is named by its key, so key 4 is traced as 4.
    const std::string name = pair.second ? pair.second->name : std::to_string(pair.first);
    TraceEconomy(fmt::format("grant {} {}", hero ? "hero" : "weapon", name), 0, hero ? "heroes" : "weapons",
                 static_cast<int>(hero ? PlayerHeroes.Value().size() : PlayerWeapons.Value().size()),
                 {{"key", pair.first}, {"amount", 1}});
  }
  // The lists are written before Commit so that they join the chest count and the current hero or
  // weapon, which their handlers have already written in this transaction.
  SaveItems();
  transaction.Commit();
  if (Ui::KoUi::HasInstance()) Ui::KoUi::Instance()->OpenChestRewards(rewards, true);
}

// Shows the new hero's model on the reward stage for a short while. It is decoration alone:
// without a stage, a position or a model it returns, and the grant stands.
void KoInventoryAndStatsManager::ShowGrantedHero(const ItemPair& pair) {
  Shop::KoRewardManager* stage = Shop::KoRewardManager::Existing();
  if (stage == nullptr || !stage->playerModelPosition) return;
  engine::SceneObject* model = InstantiateItemModel(PlayerItem(pair, 1), nullptr);
  if (model == nullptr) return;
  model->GetTransform().SetPosition(stage->playerModelPosition->GetTransform().Position());
  model->GetTransform().SetRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
  // GetComponentInChildren may find no animator, in which case the model is shown without one of
  // the four animations being picked.
  if (auto* animator = model->GetComponentInChildren<engine::Animator>())
    animator->SetInteger("Animation_int", Draw(1, 4));
  engine::Destroy(model, 5.0);
}

// Draws the gems, pays them and uses up one chest, then starts the show. Unlike the gold chest it
// touches no owned list, so it does not ask ListsCanBeSaved first.
void KoInventoryAndStatsManager::OpenChestNormal() {
  if (ChestNormal.Value() <= 0) return;
  const KoRoll& roll = KoBalance::InUse().normalChestGems;
  const int gems = Draw(roll.min, roll.max);
  {
    // The gems and the chest used up reach the file together or not at all.
    engine::SaveTransaction transaction(engine::SaveStore::Current());
    AddSaturating(PlayerGems, gems);
    ChestNormal.Set(ChestNormal.Value() - 1);
    TraceEconomy("open normal chest", 1, "ChestNormal", ChestNormal.Value());
    TraceEconomy("grant gems", 0, "gems", PlayerGems.Value(), {{"amount", gems}});
  }
  // The text is set before the routine opens the panel, so the panel does not appear with the
  // number from an earlier chest.
  if (Shop::KoShopChestRewards* panel = Shop::KoShopChestRewards::Existing(); panel && panel->numberOfItems)
    panel->numberOfItems->text = std::to_string(gems);
  StartRoutine(StartRewardSequence());
}

// Runs as a coroutine: the panel opens at once, and the rest follows after a wait of one second.
// By then OpenChestNormal has long returned, and the gems are already paid, so nothing here
// affects the reward.
engine::Routine KoInventoryAndStatsManager::StartRewardSequence() {
  if (Ui::KoUi::HasInstance()) {
    Ui::KoUi::Instance()->OpenChestUINormal();
    Ui::KoUi::Instance()->CloseLobbyUi();
  }
  // A panel with an OK stays until the player presses it (its press brings the lobby back), so
  // the gems can be read; the OK works from the end of the least time. Without one, the panel
  // closes by itself after that time.
  Shop::KoShopChestRewards* panel = Shop::KoShopChestRewards::Existing();
  // Without a panel this is an empty reference, which leads to the same path as a panel without an
  // OK button: it closes by itself.
  engine::Ref<engine::Button> ok = panel != nullptr ? panel->closeButton : engine::Ref<engine::Button>();
  if (ok) ok->interactable = false;
  co_await engine::WaitForSeconds(1.0);
  if (ok) {
    ok->interactable = true;
    co_return;
  }
  // Asked again and not remembered from before the wait, since the UI may have gone in the
  // meantime.
  if (Ui::KoUi::HasInstance()) {
    Ui::KoUi::Instance()->CloseChestUINormal();
    Ui::KoUi::Instance()->OpenLobbyUi();
  }
}

// Copies the level timer to the slider at every fixed update as a share from 0 to 1; without a
// slider or a timer there is nothing to do.
void KoInventoryAndStatsManager::OnFixedUpdate() {
  if (!slider || !KOTimer::HasInstance()) return;
  const KOTimer* timer = KOTimer::Instance();
  // A timer without a length would give no number at all; show an empty bar instead.
  if (!(timer->maxTime > 0.f)) {
    // The condition is written as "not greater than 0" so that it also catches a length that is
    // NaN, for which a test for "at most 0" would be false.
    slider->SetValue(0.f);
    return;
  }
  // With 15 on the timer and a length of 60, the slider is set to 0.25.
  slider->SetValue(Map(timer->timer, 0.f, timer->maxTime, 0.f, 1.f));
}

}  // namespace KO::Scripts
