/*
 * Drives the inventory manager through start-up, grants, lobby browsing, saving and chest opening,
 * and checks what it keeps in memory, what reaches the store and which errors it logs. Most tests
 * first seed the store, and the item tables where they matter, and only then call CreateManager,
 * because loading and repair happen during creation. Two write paths run through the tests: single
 * numbers are stored as soon as they are set, while the owned lists wait for SaveItems.
 * Parameterised suites feed inconsistent owned data, damaged list rows and bad item tables through
 * the same steps, so a new case is usually one more entry in a list.
 */
#include "game/economy/ko_inventory_and_stats_manager.h"

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/resources/resources.h"
#include "engine/ui/slider.h"
#include "game/economy/economy_fixture.h"
#include "game/flow/ko_timer.h"

namespace {

using KO::Scripts::ItemTables;
using KO::Scripts::KoItemType;

// Adds nothing to the fixture; it names the suite and is the base from which the parameterised
// suites below take the same helpers.
class InventoryTest : public testing_support::EconomyFixture {};

// ---------------------------------------------------------------------------------------------
// Start-up

TEST_F(InventoryTest, FirstStartWithAnEmptyStore) {
  // Taken before creation so that the recorded first start can be bracketed between this moment
  // and a second reading of the clock afterwards.
  const engine::DateTime before = engine::DateTime::Now();
  Manager* inventory = CreateManager();
  EXPECT_EQ(Manager::Instance(), inventory) << "registered as the instance during creation";
  EXPECT_EQ(Errors(), std::vector<std::string>{});

  for (auto* value : {&inventory->PlayerGold, &inventory->PlayerGems, &inventory->ChestNormal,
                      &inventory->ChestGold, &inventory->LobbySelectedCurrentHero,
                      &inventory->PlayerCurrentHero, &inventory->PlayerCurrentHeroWeapon}) {
    EXPECT_EQ(value->Value(), 0) << value->Name();
    // Written at once during the start, with the value just loaded.
    auto row = RawRow(value->Name());
    // Stops the test here on a missing row, because the next lines dereference it.
    ASSERT_TRUE(row) << value->Name() << " was not written";
    EXPECT_EQ(row->kind, "int");
    EXPECT_EQ(row->value, "0");
  }
  EXPECT_FALSE(Store().HasKey("PlayerHeroes")) << "lists wait for SaveItems";
  EXPECT_FALSE(Store().HasKey("PlayerWeapons"));

  // The designer's tables from content/data/items.json; a new player owns the first of each.
  EXPECT_EQ(inventory->heroes.Count(), 6u);
  EXPECT_EQ(inventory->weapons.Count(), 6u);
  // Lists compare element by element, so this fixes the order of the cached keys as well as their
  // values.
  EXPECT_EQ(inventory->heroeslinkedListCache, (std::list<int>{0, 1, 2, 3, 4, 5}));
  // An assertion that ends the test, since the first element is indexed below.
  ASSERT_EQ(Keys(inventory->PlayerHeroes.Value()), std::vector<int>{0});
  ASSERT_EQ(Keys(inventory->PlayerWeapons.Value()), std::vector<int>{0});
  const PlayerItem* hero = inventory->GetPlayerCurrentHero();
  const PlayerItem* weapon = inventory->GetPlayerCurrentHeroWeapon();
  ASSERT_NE(hero, nullptr);
  ASSERT_NE(weapon, nullptr);
  // Comparing addresses shows that the getter hands out the element inside the list and not a
  // copy. Such a pointer belongs to the vector, so it must not be held across a change of the
  // list.
  EXPECT_EQ(hero, &inventory->PlayerHeroes.Value()[0]) << "the stored record itself";
  EXPECT_EQ(hero->itemType, KoItemType::Hero);
  EXPECT_EQ(hero->itemCount, 1);
  ASSERT_TRUE(hero->Asset);
  EXPECT_EQ(hero->Asset->name, "Knight");
  EXPECT_EQ(hero->Asset->prefab, "Hero_Knight");
  ASSERT_TRUE(weapon->Asset);
  EXPECT_EQ(weapon->Asset->name, "Sword");
  EXPECT_EQ(weapon->itemType, KoItemType::Weapon);
  EXPECT_TRUE(inventory->PlayerHasHero(0));
  EXPECT_FALSE(inventory->PlayerHasHero(1));

  // The first start is remembered, so the first-days offer can end.
  EXPECT_GE(inventory->GameInfoFirstStart(), before);
  EXPECT_LE(inventory->GameInfoFirstStart(), engine::DateTime::Now());
  // The same moment has to be in the store too, or the next start would have nothing to read back
  // and would count as the first one again.
  EXPECT_EQ(Store().GetDateTime("GameInfo_FirstStart", engine::DateTime()), inventory->GameInfoFirstStart());

  // Run statistics start afresh.
  EXPECT_EQ(inventory->numberOfSkeletonsKilled, 0);
  EXPECT_EQ(inventory->numberOfSkeletonsMissed, 0);
  EXPECT_EQ(inventory->skeletonsKilledComboSequence, 0);
  EXPECT_EQ(inventory->comboMax, 0);
  EXPECT_EQ(inventory->comboMultiplier, 1);
  EXPECT_EQ(inventory->chestNormalBoughForAllTime, 0);
  EXPECT_EQ(inventory->ChestGoldBoughForAllTime, 0);
}

TEST_F(InventoryTest, StoredValuesComeBackAndTheFirstStartIsKept) {
  // A fixed moment with a different number in each part, so that a start which stamped the current
  // time over it, or mixed up two parts, would show.
  const engine::DateTime firstStart(2026, 3, 4, 5, 6, 7, 0, engine::DateTimeKind::Local);
  Store().SetInt("PlayerGold", 1234);
  Store().SetInt("PlayerGems", 56);
  Store().SetInt("ChestNormal", 3);
  Store().SetInt("ChestGold", 2);
  Store().SetDateTime("GameInfo_FirstStart", firstStart);
  Manager* inventory = CreateManager();
  EXPECT_EQ(inventory->PlayerGold.Value(), 1234);
  EXPECT_EQ(inventory->PlayerGems.Value(), 56);
  EXPECT_EQ(inventory->ChestNormal.Value(), 3);
  EXPECT_EQ(inventory->ChestGold.Value(), 2);
  EXPECT_EQ(inventory->GameInfoFirstStart(), firstStart);
  EXPECT_EQ(Store().GetDateTime("GameInfo_FirstStart", engine::DateTime()), firstStart);
}

TEST_F(InventoryTest, AStoredCurrentHeroReplacesADifferentStoredLobbyHero) {
  PutOwned("PlayerHeroes", {0, 2, 3}, KoItemType::Hero);
  Store().SetInt("PlayerCurrentHero", 3);
  // Hero 2 is owned and in the tables, so nothing is wrong with this value by itself. It gives way
  // only because the current hero is 3: loading that one carries it over to the lobby, in memory
  // and in the store, and no error is logged.
  Store().SetInt("LobbySelectedCurrentHero", 2);
  Manager* inventory = CreateManager();
  EXPECT_EQ(inventory->PlayerCurrentHero.Value(), 3);
  EXPECT_EQ(inventory->LobbySelectedCurrentHero.Value(), 3);
  // The default of -1 is no item key, so a missing row cannot pass for a stored one. A default of
  // 0 would hide it, because 0 is the first hero.
  EXPECT_EQ(Store().GetInt("LobbySelectedCurrentHero", -1), 3);
  EXPECT_EQ(Store().GetInt("PlayerCurrentHero", -1), 3);
  EXPECT_EQ(inventory->GetLobbyHero().itemKey, 3);
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(InventoryTest, AnEqualAssignmentStillWritesAndNotifies) {
  Manager* inventory = CreateManager();
  int notified = 0;
  // The subscription does not fire for the value already held. The expected count of 2 therefore
  // comes from the two Set calls alone, the second of which changes nothing.
  inventory->PlayerGold.SubscribeFuture([&](const std::int32_t&) { ++notified; });
  inventory->PlayerGold.Set(40);
  // Without removing the row, the 40 from the first Set would still be there and a skipped second
  // write would go unnoticed.
  ASSERT_TRUE(Store().DeleteKey("PlayerGold"));
  inventory->PlayerGold.Set(40);
  EXPECT_EQ(notified, 2);
  EXPECT_EQ(Store().GetInt("PlayerGold", -1), 40) << "written again though nothing changed";

  // Setting the current hero to itself moves the lobby back to it and writes both keys.
  inventory->LobbySelectedCurrentHero.Set(4);
  ASSERT_TRUE(Store().DeleteKey("PlayerCurrentHero"));
  // The current hero has been 0 since the start, so this is an equal assignment too. It still has
  // to bring back the deleted row and pull the lobby from 4 to 0.
  inventory->PlayerCurrentHero.Set(0);
  EXPECT_EQ(inventory->LobbySelectedCurrentHero.Value(), 0);
  EXPECT_EQ(Store().GetInt("LobbySelectedCurrentHero", -1), 0);
  EXPECT_EQ(Store().GetInt("PlayerCurrentHero", -1), 0);
}

// ---------------------------------------------------------------------------------------------
// Owned items

TEST_F(InventoryTest, AnUnsortedStoredListComesBackSortedAndStable) {
  // The keys arrive as 3, 0, 3, 1 and must come out as 0, 1, 3, 3. The two records with key 3
  // differ in itemCount, which is how the checks below tell them apart: the one with count 1 was
  // stored first and must stay first. The JSON library turns each inner list of name and value
  // pairs into an object.
  nlohmann::json stored = nlohmann::json::array({
      {{"itemType", 100000}, {"itemKey", 3}, {"itemCount", 1}},
      {{"itemType", 100000}, {"itemKey", 0}, {"itemCount", 1}},
      {{"itemType", 100000},
       {"itemKey", 3},
       {"itemCount", 2}},  // a duplicate keeps its place after the first
      {{"itemType", 100000}, {"itemKey", 1}, {"itemCount", 1}},
  });
  ASSERT_TRUE(Store().SetList("PlayerHeroes", stored));
  PutOwned("PlayerWeapons", {5, 2}, KoItemType::Weapon);
  Manager* inventory = CreateManager();
  const auto& heroes = inventory->PlayerHeroes.Value();
  EXPECT_EQ(Keys(heroes), (std::vector<int>{0, 1, 3, 3}));
  EXPECT_EQ(heroes[2].itemCount, 1);
  EXPECT_EQ(heroes[3].itemCount, 2);
  EXPECT_EQ(Keys(inventory->PlayerWeapons.Value()), (std::vector<int>{2, 5}));
  for (const PlayerItem& hero : heroes) EXPECT_TRUE(hero.Asset) << "assets attached by key";
}

TEST_F(InventoryTest, GrantingSortsTheListMakesItCurrentAndWaitsForSaveItems) {
  PutOwned("PlayerHeroes", {2, 4}, KoItemType::Hero);
  PutOwned("PlayerWeapons", {3}, KoItemType::Weapon);
  Store().SetInt("PlayerCurrentHero", 2);
  Store().SetInt("PlayerCurrentHeroWeapon", 3);
  Manager* inventory = CreateManager();
  // Collects the keys passed to each notification. One entry of {0, 2, 4} is expected after the
  // grant, so subscribers are told once and see the list already sorted, never with the new hero
  // still at the end.
  std::vector<std::vector<int>> seen;
  inventory->PlayerHeroes.SubscribeFuture(
      [&](const std::vector<PlayerItem>& items) { seen.push_back(Keys(items)); });

  inventory->PlayerHeroesAdd(*inventory->heroes.begin());  // key 0, lower than every owned one
  // Both Add calls take a pair of key and asset. The line above passes an entry of the table as it
  // is, and this one builds the pair by hand.
  inventory->PlayerWeaponsAdd({1, inventory->weapons.At(1)});
  EXPECT_EQ(seen, (std::vector<std::vector<int>>{{0, 2, 4}}));
  EXPECT_EQ(Keys(inventory->PlayerWeapons.Value()), (std::vector<int>{1, 3}));
  // Granting switches from hero 2 to the new hero 0, and the lobby follows through the same link
  // as any other change of the current hero. Weapons go from 3 to 1 but have no lobby counterpart.
  EXPECT_EQ(inventory->PlayerCurrentHero.Value(), 0);
  EXPECT_EQ(inventory->LobbySelectedCurrentHero.Value(), 0);
  EXPECT_EQ(inventory->PlayerCurrentHeroWeapon.Value(), 1);
  EXPECT_EQ(Store().GetInt("PlayerCurrentHero", -1), 0);
  EXPECT_EQ(Store().GetInt("LobbySelectedCurrentHero", -1), 0);
  EXPECT_EQ(Store().GetInt("PlayerCurrentHeroWeapon", -1), 1);
  ASSERT_NE(inventory->GetPlayerCurrentHero(), nullptr);
  EXPECT_EQ(inventory->GetPlayerCurrentHero()->Asset->name, "Knight");
  EXPECT_EQ(inventory->GetPlayerCurrentHeroWeapon()->Asset->name, "Axe");

  // The stored current hero is already 0 here while the stored list still holds only 2 and 4, so a
  // grant is complete in the store only after SaveItems. The exact text can be compared because
  // the JSON library writes object members in alphabetical order and without spaces.
  EXPECT_EQ(RawRow("PlayerHeroes")->value, R"([{"itemCount":1,"itemKey":2,"itemType":100000},)"
                                           R"({"itemCount":1,"itemKey":4,"itemType":100000}])")
      << "the list is not written by granting";
  inventory->SaveItems();
  EXPECT_EQ(RawRow("PlayerHeroes")->value, R"([{"itemCount":1,"itemKey":0,"itemType":100000},)"
                                           R"({"itemCount":1,"itemKey":2,"itemType":100000},)"
                                           R"({"itemCount":1,"itemKey":4,"itemType":100000}])");
  EXPECT_EQ(RawRow("PlayerWeapons")->value, R"([{"itemCount":1,"itemKey":1,"itemType":200000},)"
                                            R"({"itemCount":1,"itemKey":3,"itemType":200000}])");
}

// ---------------------------------------------------------------------------------------------
// Lobby browsing

TEST_F(InventoryTest, LobbyBrowsingWrapsAroundTheTableOrder) {
  // Table order, not key order: 0, 4, 2.
  Manager::UseItemTables(Tables({0, 4, 2}, {0}));
  // The tables are set before this call because the manager takes them up while it is being
  // created.
  Manager* inventory = CreateManager();
  struct Case {
    int lobby, right, left;
  };
  // In the order 0, 4, 2 the right neighbour of 2 wraps to 0 and the left neighbour of 0 wraps to
  // 2. Sorting by key would give 2 as the right neighbour of 0, so the first case already tells
  // the two orders apart.
  for (const Case& c : {Case{0, 4, 2}, Case{4, 2, 0}, Case{2, 0, 4}}) {
    SCOPED_TRACE(c.lobby);
    inventory->LobbySelectedCurrentHero.Set(c.lobby);
    EXPECT_EQ(inventory->GetLobbyHero().itemKey, c.lobby);
    EXPECT_EQ(inventory->GetLobbyHeroRight().itemKey, c.right);
    EXPECT_EQ(inventory->GetLobbyHeroLeft().itemKey, c.left);
    EXPECT_EQ(inventory->LobbySelectedCurrentHero.Value(), c.lobby)
        << "browsing does not move the lobby hero";
  }
  // The loop leaves the lobby on 2, so the right neighbour here is key 0, the first entry, reached
  // by wrapping.
  const PlayerItem notOwned = inventory->GetLobbyHeroRight();
  EXPECT_EQ(notOwned.itemCount, 1);
  EXPECT_EQ(notOwned.itemType, KoItemType::Hero);
  ASSERT_TRUE(notOwned.Asset);
  EXPECT_EQ(notOwned.Asset->name, "Hero0");
  EXPECT_FALSE(inventory->PlayerHasHero(4));
}

// With one entry the first is also the last, so a step either way has to wrap back to the same
// hero instead of leaving the table.
TEST_F(InventoryTest, LobbyBrowsingWithASingleHero) {
  Manager::UseItemTables(Tables({0}, {0}));
  Manager* inventory = CreateManager();
  EXPECT_EQ(inventory->GetLobbyHeroRight().itemKey, 0);
  EXPECT_EQ(inventory->GetLobbyHeroLeft().itemKey, 0);
}

TEST_F(InventoryTest, ALobbyHeroThatIsNotInTheTableShowsTheCurrentHero) {
  PutOwned("PlayerHeroes", {0, 3}, KoItemType::Hero);
  Store().SetInt("PlayerCurrentHero", 3);
  Manager* inventory = CreateManager();
  // No table has key 77, so the lobby falls back to the current hero 3. The neighbours are then
  // counted from 3 and not from 77, which gives 4 on the right and 2 on the left. The error is
  // counted before the neighbours are asked for, so the test leaves open whether those calls
  // report it again.
  inventory->LobbySelectedCurrentHero.Set(77);
  EXPECT_EQ(inventory->GetLobbyHero().itemKey, 3);
  EXPECT_EQ(ErrorsWith({"\"LobbySelectedCurrentHero\"", "77"}), 1);
  EXPECT_EQ(inventory->GetLobbyHeroRight().itemKey, 4);
  EXPECT_EQ(inventory->GetLobbyHeroLeft().itemKey, 2);
}

// ---------------------------------------------------------------------------------------------
// Unknown and inconsistent stored data: nothing owned is lost, play goes on with what is known.

struct UnknownDataCase {
  // Becomes the last part of the generated test name, so it must be unique within the suite and
  // made of letters and digits only.
  const char* name;
  std::vector<int> storedHeroes, storedWeapons;  // empty: absent
  int storedHero, storedWeapon;
  std::vector<int> heroes, weapons;              // owned after the start
  int hero, weapon;                              // current after the start
  std::vector<std::vector<std::string>> errors;  // each: the parts of one expected error line
};

// GoogleTest finds this by argument type, which is why it stands in the same namespace as the
// struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const UnknownDataCase& c, std::ostream* os) {
  *os << c.name;
}

// WithParamInterface adds only GetParam. The fixture already brings testing::Test, so
// TestWithParam would add that base a second time.
class UnknownDataTest : public InventoryTest, public testing::WithParamInterface<UnknownDataCase> {};

TEST_P(UnknownDataTest, IsKeptAndReported) {
  const UnknownDataCase& c = GetParam();
  auto put = [](const char* key, const std::vector<int>& keys, KoItemType type) {
    nlohmann::json list = nlohmann::json::array();
    for (int k : keys)
      list.push_back({{"itemType", static_cast<int>(type)}, {"itemKey", k}, {"itemCount", 1}});
    // An empty list leaves the row out altogether, which is the silent path of a new player.
    // Storing an empty array instead would log an error of its own and upset the count of errors
    // below.
    if (!keys.empty()) {
      ASSERT_TRUE(Store().SetList(key, list));
    }
  };
  put("PlayerHeroes", c.storedHeroes, KoItemType::Hero);
  put("PlayerWeapons", c.storedWeapons, KoItemType::Weapon);
  Store().SetInt("PlayerCurrentHero", c.storedHero);
  Store().SetInt("PlayerCurrentHeroWeapon", c.storedWeapon);

  Manager* inventory = CreateManager();
  EXPECT_EQ(Keys(inventory->PlayerHeroes.Value()), c.heroes);
  EXPECT_EQ(Keys(inventory->PlayerWeapons.Value()), c.weapons);
  EXPECT_EQ(inventory->PlayerCurrentHero.Value(), c.hero);
  EXPECT_EQ(inventory->PlayerCurrentHeroWeapon.Value(), c.weapon);
  // The corrected key has to reach the store, not just memory: for HeroNotOwned the stored 5 is
  // replaced by 0 during the start.
  EXPECT_EQ(Store().GetInt("PlayerCurrentHero", -1), c.hero);
  ASSERT_NE(inventory->GetPlayerCurrentHero(), nullptr);
  EXPECT_TRUE(inventory->GetPlayerCurrentHero()->Asset) << "the hero in use has a model";
  ASSERT_NE(inventory->GetPlayerCurrentHeroWeapon(), nullptr);
  EXPECT_TRUE(inventory->GetPlayerCurrentHeroWeapon()->Asset);
  // An item has an asset exactly when the tables know its key. Unknown items stay in the list with
  // an empty asset, so code that walks the owned items must check Asset before using it.
  for (const PlayerItem& item : inventory->PlayerHeroes.Value())
    EXPECT_EQ(static_cast<bool>(item.Asset), inventory->heroes.ContainsKey(item.itemKey)) << item.itemKey;

  // The total rules out extra lines, and the loop then looks for each expected line by its parts.
  // The parts must single out one line: NoKnownHero expects two about \"PlayerHeroes\", told apart
  // by 42 and by the words first entry.
  EXPECT_EQ(Errors().size(), c.errors.size()) << testing::PrintToString(Errors());
  for (const auto& parts : c.errors) {
    EXPECT_EQ(ErrorsWith(parts), 1) << testing::PrintToString(parts) << " in "
                                    << testing::PrintToString(Errors());
  }

  // Saving writes back every owned item, known or not.
  inventory->SaveItems();
  std::vector<int> saved;
  for (const auto& record : Store().GetList("PlayerHeroes")) saved.push_back(record.at("itemKey").get<int>());
  EXPECT_EQ(saved, c.heroes);
}

// Fields go by position: stored heroes and weapons, stored current hero and weapon, then the same
// four as expected after the start, then the errors. A current item that cannot be used gives way
// to the first owned one the tables know: with weapons {1, 3} and 4 stored it is 1, and with
// heroes {3, 42} and 42 stored it is 3. NoKnownHero has none, so key 0 is added to the list first
// and then chosen.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnknownDataTest,
    testing::Values(
        UnknownDataCase{"UnknownHero", {0, 42}, {}, 0, 0, {0, 42}, {0}, 0, 0, {{"\"PlayerHeroes\"", "42"}}},
        UnknownDataCase{"UnknownWeapon", {}, {0, 9}, 0, 0, {0}, {0, 9}, 0, 0, {{"\"PlayerWeapons\"", "9"}}},
        UnknownDataCase{
            "HeroNotOwned", {0, 2}, {}, 5, 0, {0, 2}, {0}, 0, 0, {{"\"PlayerCurrentHero\"", "5"}}},
        UnknownDataCase{
            "WeaponNotOwned", {}, {1, 3}, 0, 4, {0}, {1, 3}, 0, 1, {{"\"PlayerCurrentHeroWeapon\"", "4"}}},
        // The hero in use is owned but unknown to the tables: it stays owned, another one is used.
        UnknownDataCase{"CurrentHeroUnknown",
                        {3, 42},
                        {},
                        42,
                        0,
                        {3, 42},
                        {0},
                        3,
                        0,
                        {{"\"PlayerHeroes\"", "42"}, {"\"PlayerCurrentHero\"", "42"}}},
        // Nothing owned is known: the first hero is owned as well, so there is something to play.
        UnknownDataCase{"NoKnownHero",
                        {42},
                        {},
                        42,
                        0,
                        {0, 42},
                        {0},
                        0,
                        0,
                        {{"\"PlayerHeroes\"", "42"},
                         {"\"PlayerHeroes\"", "first entry"},
                         {"\"PlayerCurrentHero\"", "42"}}}),
    [](const testing::TestParamInfo<UnknownDataCase>& info) { return std::string(info.param.name); });

// A stored empty list differs from a missing one. Both end with the first hero owned, but only the
// empty row is reported, since a new player has no row at all.
TEST_F(InventoryTest, AnEmptyStoredListOwnsTheFirstItemAgain) {
  ASSERT_TRUE(Store().SetList("PlayerHeroes", nlohmann::json::array()));
  Manager* inventory = CreateManager();
  EXPECT_EQ(Keys(inventory->PlayerHeroes.Value()), std::vector<int>{0});
  EXPECT_EQ(ErrorsWith({"\"PlayerHeroes\"", "no items"}), 1);
}

// ---------------------------------------------------------------------------------------------
// Damaged stored lists: kept aside before anything can write over them.

struct DamagedCase {
  const char* name;
  // Kind and text go into the row as they are, so a row can carry a kind and a content that do not
  // belong together.
  const char* kind;
  const char* text;
};

void PrintTo(const DamagedCase& c, std::ostream* os) {
  *os << c.name;
}

class DamagedListTest : public InventoryTest, public testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedListTest, IsKeptAsideBeforeItCanBeOverwritten) {
  const DamagedCase& c = GetParam();
  PutRaw("PlayerHeroes", c.kind, c.text);
  PutOwned("PlayerWeapons", {0, 2}, KoItemType::Weapon);
  Manager* inventory = CreateManager();
  EXPECT_EQ(Keys(inventory->PlayerHeroes.Value()), std::vector<int>{0})
      << "the run goes on with the starter hero";
  EXPECT_EQ(Keys(inventory->PlayerWeapons.Value()), (std::vector<int>{0, 2}))
      << "the other list is not touched";
  // The closing quote in the searched text keeps the name of the side copy from matching here. How
  // many lines describe the damage is left open, but the copy must be reported exactly once.
  EXPECT_GE(ErrorsWith({"\"PlayerHeroes\""}), 1);
  EXPECT_EQ(ErrorsWith({"\"PlayerHeroes.damaged\""}), 1);

  // Runs once after the start and once after the list has been replaced, so the copy has to
  // survive the save. It is a list with one record that holds the old kind and text unchanged: for
  // AnotherKind these are int and 7. The ASSERT leaves only the lambda, not the test.
  auto check = [&] {
    nlohmann::json kept = Store().GetList("PlayerHeroes.damaged");
    ASSERT_EQ(kept.size(), 1u) << kept.dump();
    EXPECT_EQ(kept[0]["kind"], c.kind);
    EXPECT_EQ(kept[0]["value"], c.text);
  };
  check();

  // Granting and saving replaces the damaged list; the copy stays.
  inventory->PlayerHeroesAdd({1, inventory->heroes.At(1)});
  inventory->SaveItems();
  // The two items are the starter hero 0 and the granted hero 1; nothing is salvaged from the
  // damaged text.
  EXPECT_EQ(Store().GetList("PlayerHeroes").size(), 2u);
  check();
}

// Nothing is saved between the two starts, so the second one meets the same damaged row again. It
// has to recognise that this text is already kept, or the side list would grow by one record with
// every start.
TEST_P(DamagedListTest, AStartThatFindsItAgainKeepsOneCopy) {
  const DamagedCase& c = GetParam();
  PutRaw("PlayerHeroes", c.kind, c.text);
  CreateManager();
  engine::Destroy(&Manager::Instance()->GetSceneObject());
  // Runs a frame between destroying the first manager and creating the second, so that the two
  // starts stay apart.
  RunFrame();
  CreateManager();
  EXPECT_EQ(Store().GetList("PlayerHeroes.damaged").size(), 1u);
  EXPECT_EQ(RawRow("PlayerHeroes")->value, c.text) << "still not written over";
}

// The cases fail at different depths: text that does not parse, JSON that is an object and not a
// list, a row of another kind, and a proper list whose record has a string where the key number
// belongs.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedListTest,
    testing::Values(DamagedCase{"NotJson", "list", R"([{"itemKey":3,"itemCo)"},
                    DamagedCase{"NotAList", "list", R"({"itemKey":3})"},
                    DamagedCase{"AnotherKind", "int", "7"},
                    DamagedCase{"RecordsThatAreNotItems", "list",
                                R"([{"itemKey":"three","itemType":100000,"itemCount":1}])"}),
    [](const testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

TEST_F(InventoryTest, SaveItemsLeavesADamagedListThatCouldNotBeKeptAside) {
  PutRaw("PlayerWeapons", "list", "not json");
  PutRaw("PlayerWeapons.damaged", "list", "not json either");  // nowhere to keep it
  Manager* inventory = CreateManager();
  // The copy already failed during the start, so saving now would destroy the only trace of the
  // old text. SaveItems has to skip this list alone, say so, and still write the other one.
  inventory->SaveItems();
  EXPECT_EQ(RawRow("PlayerWeapons")->value, "not json");
  EXPECT_EQ(RawRow("PlayerWeapons.damaged")->value, "not json either");
  EXPECT_EQ(ErrorsWith({"\"PlayerWeapons\" was not saved"}), 1);
  EXPECT_TRUE(Store().HasKey("PlayerHeroes")) << "the other list is saved";

  // Once the copy can be made, saving goes ahead.
  ASSERT_TRUE(Store().DeleteKey("PlayerWeapons.damaged"));
  // The same manager tries again, without a new start. SaveItems first moves the old text to the
  // side row and then writes the list, which holds just the starter weapon.
  inventory->SaveItems();
  EXPECT_EQ(Store().GetList("PlayerWeapons").size(), 1u);
  EXPECT_EQ(Store().GetList("PlayerWeapons.damaged")[0]["value"], "not json");
}

// Bytes that are not UTF-8 cannot be a JSON string; the side copy keeps them as they are (hex),
// so grants are not held up by it, and a gold chest is never used up for a grant that could not
// be saved.
TEST_F(InventoryTest, ListsOfRawBytesAreKeptAsideAndNoChestIsSpentOnAGrantThatCannotBeSaved) {
  Manager::UseItemTables(Tables({0, 1, 2}, {0, 1, 2}));
  PutRaw("PlayerHeroes", "list", "[\xff\xfe");
  Manager* inventory = CreateManager();
  nlohmann::json kept = Store().GetList("PlayerHeroes.damaged");
  ASSERT_EQ(kept.size(), 1u);
  // The row holds the bytes 5b, ff and fe, the first being the opening bracket. They are kept
  // under valueHex, not value, so code that reads the copies must expect either name.
  EXPECT_EQ(kept[0]["valueHex"], "5bfffe");
  inventory->ChestGold.Set(1);
  inventory->PlayerHeroesAdd({1, inventory->heroes.At(1)});
  inventory->SaveItems();
  EXPECT_EQ(Store().GetList("PlayerHeroes").size(), 2u) << "the grant is saved";
  engine::Destroy(&inventory->GetSceneObject());
  RunFrame();

  PutRaw("PlayerWeapons", "list", "not json");
  // Another way to block the copy: here the side row has the wrong kind, where the test above used
  // a list that does not parse.
  PutRaw("PlayerWeapons.damaged", "int", "3");  // the copy cannot be made
  inventory = CreateManager();
  inventory->ChestGold.Set(2);
  // The start has logged its own errors about the weapon list; clearing them leaves only what
  // opening the chest reports.
  Log().Clear();
  // Whether the grant can be saved must be settled before a chest is taken. Only the weapon list
  // is blocked, and that is enough: the count stays at 2 in memory and in the store, and the
  // damaged row is untouched.
  inventory->OpenChestGold();
  EXPECT_EQ(inventory->ChestGold.Value(), 2) << "the chest stays shut";
  EXPECT_EQ(Store().GetInt("ChestGold"), 2);
  EXPECT_EQ(RawRow("PlayerWeapons")->value, "not json");
  EXPECT_EQ(ErrorsWith({"a gold chest was not opened"}), 1);
  ASSERT_TRUE(Store().DeleteKey("PlayerWeapons.damaged"));
  inventory->OpenChestGold();
  EXPECT_EQ(inventory->ChestGold.Value(), 1) << "opened once the copy could be made";
}

// ---------------------------------------------------------------------------------------------
// Item tables

TEST_F(InventoryTest, TheItemsFileDescribesSixHeroesAndSixWeapons) {
  const ItemTables tables = Manager::LoadItemTables();
  EXPECT_EQ(Errors(), std::vector<std::string>{});
  std::vector<std::string> heroes, weapons;
  // Walking the table gives its entries in table order, so the joined strings check order, key and
  // name together.
  for (const auto& [key, asset] : tables.heroes) heroes.push_back(std::to_string(key) + " " + asset->name);
  for (const auto& [key, asset] : tables.weapons) weapons.push_back(std::to_string(key) + " " + asset->name);
  // These names follow content/data/items.json, and so do the counts of six in the start-up test.
  // A change to that file has to be made in both places.
  EXPECT_EQ(heroes,
            (std::vector<std::string>{"0 Knight", "1 Ranger", "2 Monk", "3 Viking", "4 Rogue", "5 Paladin"}));
  EXPECT_EQ(weapons, (std::vector<std::string>{"0 Sword", "1 Axe", "2 Hammer", "3 Spear", "4 Mace",
                                               "5 Twin Daggers"}));
  EXPECT_EQ(tables.heroes.At(3)->prefab, "Hero_Viking");
  EXPECT_EQ(tables.heroes.At(3)->koItemType, KoItemType::Hero);
  EXPECT_EQ(tables.weapons.At(5)->koItemType, KoItemType::Weapon);
  EXPECT_EQ(tables.amounts.At(0)->koItemType, KoItemType::Gold);
  EXPECT_EQ(tables.amounts.At(1)->koItemType, KoItemType::Gem);
}

struct BadTablesCase {
  const char* name;
  const char* json;
  // The place in the file as the error names it, with list positions counted from 0:
  // weapons[1].key is the key of the second weapon.
  const char* field;
  const char* reason;
};

void PrintTo(const BadTablesCase& c, std::ostream* os) {
  *os << c.name;
}

class BadItemTablesTest : public InventoryTest, public testing::WithParamInterface<BadTablesCase> {};

TEST_P(BadItemTablesTest, NameTheFieldAndFallBack) {
  const BadTablesCase& c = GetParam();
  // The content comes from the case and no file is read; the path only has to turn up in quotes in
  // the error.
  const ItemTables tables =
      Manager::ParseItemTables(nlohmann::json::parse(c.json), "content/data/items.json");
  const auto errors = Errors();
  ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
  EXPECT_NE(errors[0].find("'content/data/items.json'"), std::string::npos) << errors[0];
  // The colon and space mark the end of the field name, so heroes does not match an error about
  // heroes[0].key.
  EXPECT_NE(errors[0].find(std::string(c.field) + ": "), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
  // The built-in tables: one hero and one weapon with key 0, gold and gems.
  ASSERT_EQ(tables.heroes.Count(), 1u);
  ASSERT_EQ(tables.weapons.Count(), 1u);
  EXPECT_TRUE(tables.heroes.ContainsKey(0));
  EXPECT_TRUE(tables.weapons.ContainsKey(0));
  EXPECT_EQ(tables.amounts.At(0)->koItemType, KoItemType::Gold);
  EXPECT_EQ(tables.amounts.At(1)->koItemType, KoItemType::Gem);
}

// These are macros because the cases join them with other literals while compiling, which string
// objects could not do. Each one is a valid section without outer braces or commas, so a case has
// one mistake and can expect exactly one error.
#define GOOD_AMOUNTS R"("amounts":[{"key":0,"type":"Gold"},{"key":1,"type":"Gem"}])"
#define ONE_HERO R"("heroes":[{"key":0,"type":"Hero"}])"
#define ONE_WEAPON R"("weapons":[{"key":0,"type":"Weapon"}])"

// FirstHeroNotKeyZero does contain key 0, but as the second entry: the first entry is what a new
// player owns, so its position counts. KeyTwice names the second of the two equal entries,
// heroes[1], and NoGold shows that amounts must have key 0 even when other entries are present.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadItemTablesTest,
    testing::Values(
        BadTablesCase{"NotAnObject", "[1, 2]", "the file", "not an object"},
        BadTablesCase{"NoHeroes", "{" GOOD_AMOUNTS "," ONE_WEAPON "}", "heroes", "is missing"},
        BadTablesCase{"HeroesNotAList", "{" GOOD_AMOUNTS R"(,"heroes":{"key":0},)" ONE_WEAPON "}", "heroes",
                      "not an array"},
        BadTablesCase{"EmptyHeroes", "{" GOOD_AMOUNTS R"(,"heroes":[],)" ONE_WEAPON "}", "heroes",
                      "is empty"},
        BadTablesCase{"EmptyWeapons", "{" GOOD_AMOUNTS "," ONE_HERO R"(,"weapons":[]})", "weapons",
                      "is empty"},
        BadTablesCase{"FirstHeroNotKeyZero",
                      "{" GOOD_AMOUNTS
                      R"(,"heroes":[{"key":2,"type":"Hero"},{"key":0,"type":"Hero"}],)" ONE_WEAPON "}",
                      "heroes[0].key", "must have key 0"},
        BadTablesCase{"KeyNotANumber",
                      "{" GOOD_AMOUNTS "," ONE_HERO
                      R"(,"weapons":[{"key":0,"type":"Weapon"},{"key":"1","type":"Weapon"}]})",
                      "weapons[1].key", "string, not an integer"},
        BadTablesCase{"UnknownType",
                      "{" GOOD_AMOUNTS R"(,"heroes":[{"key":0,"type":"Wizard"}],)" ONE_WEAPON "}",
                      "heroes[0].type", "\"Wizard\" is not one of"},
        BadTablesCase{"NameNotAString",
                      "{" GOOD_AMOUNTS R"(,"heroes":[{"key":0,"type":"Hero","name":7}],)" ONE_WEAPON "}",
                      "heroes[0].name", "not a string"},
        BadTablesCase{"KeyTwice",
                      "{" GOOD_AMOUNTS
                      R"(,"heroes":[{"key":0,"type":"Hero"},{"key":0,"type":"Hero"}],)" ONE_WEAPON "}",
                      "heroes[1].key", "listed twice"},
        BadTablesCase{"NoGold", R"({"amounts":[{"key":1,"type":"Gem"}],)" ONE_HERO "," ONE_WEAPON "}",
                      "amounts", "no entry with key 0"}),
    [](const testing::TestParamInfo<BadTablesCase>& info) { return std::string(info.param.name); });

TEST_F(InventoryTest, AMissingItemsFileStartsWithTheBuiltInTables) {
  const std::filesystem::path contentRoot = engine::Resources::ContentRoot();
  engine::Resources::SetContentRoot(std::filesystem::temp_directory_path() / "vorrin-no-content");
  Manager* inventory = CreateManager();
  // Put back before any check, because the root is shared by all tests and a failed ASSERT would
  // leave this one early. That is soon enough, since the file is looked for while the manager is
  // created.
  engine::Resources::SetContentRoot(contentRoot);
  EXPECT_EQ(ErrorsWith({"items.json", "is missing"}), 1) << testing::PrintToString(Errors());
  EXPECT_EQ(inventory->heroes.Count(), 1u);
  EXPECT_EQ(Keys(inventory->PlayerHeroes.Value()), std::vector<int>{0});
  ASSERT_NE(inventory->GetPlayerCurrentHero(), nullptr);
  EXPECT_TRUE(inventory->GetPlayerCurrentHero()->Asset);
}

TEST_F(InventoryTest, BadTablesSetInCodeAreCheckedToo) {
  // The empty hero list is found when the manager is created. It is described as it would be for a
  // file, with the words tables set in code as the source, and the built-in tables take over.
  Manager::UseItemTables(Tables({}, {0}));
  Manager* inventory = CreateManager();
  EXPECT_EQ(ErrorsWith({"tables set in code", "heroes: is empty"}), 1) << testing::PrintToString(Errors());
  EXPECT_EQ(inventory->heroes.Count(), 1u);
}

// ---------------------------------------------------------------------------------------------
// The level timer bar

TEST_F(InventoryTest, TheTimerBarFollowsTheLevelTimerEachPhysicsStep) {
  Manager* inventory = CreateManager();
  RunFrames(3);  // no bar and no timer: nothing to do

  auto* bar = engine::SceneObject::Create("LevelTimerBar")->AddComponent<engine::Slider>();
  inventory->slider = bar;
  RunFrames(3);
  EXPECT_EQ(bar->Value(), 0.f) << "no level timer yet";

  // The test never hands the timer to the manager; its being in the scene is enough for the bar to
  // follow it.
  auto* timer = engine::SceneObject::Create("KOTimer")->AddComponent<KOTimer>();
  timer->maxTime = 30.f;
  timer->timer = 7.5f;  // no level is played, so it does not run down
  RunFrames(3);
  // The bar shows timer divided by maxTime: 7.5 of 30 gives 0.25, and the full 30 gives 1.
  EXPECT_FLOAT_EQ(bar->Value(), 0.25f);
  timer->timer = 30.f;
  RunFrames(3);
  EXPECT_FLOAT_EQ(bar->Value(), 1.f);

  // The slider field is not reset here, so the manager has to notice by itself that the bar is
  // gone before it writes to it.
  engine::Destroy(&bar->GetSceneObject());
  RunFrames(3);  // a bar that went with its screen is left alone
  // 5 lies a quarter of the way from 0 to 20, and a quarter of the way from 10 to 30 is 15. A
  // value of -5 lies a quarter below the range and gives -0.25, so a caller that needs a bounded
  // result must clamp it.
  EXPECT_FLOAT_EQ(Manager::Map(5.f, 0.f, 20.f, 10.f, 30.f), 15.f);
  EXPECT_FLOAT_EQ(Manager::Map(-5.f, 0.f, 20.f, 0.f, 1.f), -0.25f) << "not clamped";
}

}  // namespace
