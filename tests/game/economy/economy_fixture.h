#pragma once
// A framework engine fixture with a save store of its own: every test gets a fresh, empty data
// folder (the store opens there on first use) and the store is closed and the folder removed at
// the end. Helpers write and read the store's rows as text, as a player's damaged file would hold
// them.
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/platform/application/application.h"
#include "engine/save/internal/key_value_table.h"
#include "engine/save/save_store.h"
#include "game/economy/ko_inventory_and_stats_manager.h"
#include "support/core_fixture.h"
#include "support/test_folder.h"

namespace testing_support {

// A base, so that the data folder is in place before the engine boots and goes after it.
struct EconomyDataFolder {
  TestDataFolder data{"vorrin-economy"};
};

class EconomyFixture : private EconomyDataFolder, public CoreFixture {
 protected:
  using Manager = KO::Scripts::KoInventoryAndStatsManager;
  using PlayerItem = Manager::PlayerItem;

  void TearDown() override {
    Manager::UseItemTables(std::nullopt);
    CoreFixture::TearDown();
  }

  static engine::SaveStore& Store() { return engine::SaveStore::Current(); }

  // A stored row exactly as given: kind "int", "list", "datetime", and text that may not parse.
  static void PutRaw(const std::string& key, const std::string& kind, const std::string& text) {
    engine::KeyValueTable table(Store().Database(), "save_values");
    std::string error;
    ASSERT_TRUE(table.Put(key, kind, text, error)) << error;
  }
  static std::optional<engine::KeyValueTable::Row> RawRow(const std::string& key) {
    engine::KeyValueTable table(Store().Database(), "save_values");
    std::string error;
    auto row = table.Get(key, error);
    EXPECT_EQ(error, "");
    return row;
  }
  // A stored list of owned items with these keys and kind, count 1.
  static void PutOwned(const std::string& key, std::initializer_list<int> itemKeys,
                       KO::Scripts::KoItemType type) {
    nlohmann::json list = nlohmann::json::array();
    for (int itemKey : itemKeys)
      list.push_back({{"itemType", static_cast<int>(type)}, {"itemKey", itemKey}, {"itemCount", 1}});
    ASSERT_TRUE(Store().SetList(key, list));
  }

  // Tables with these keys in this order (assets named "Hero3", "Weapon1", ...).
  static KO::Scripts::ItemTables Tables(std::initializer_list<int> heroKeys,
                                        std::initializer_list<int> weaponKeys) {
    KO::Scripts::ItemTables tables;
    auto add = [](KO::Scripts::ItemsPrefabs& table, int key, KO::Scripts::KoItemType type,
                  const std::string& name) {
      auto asset = std::make_shared<KO::Scripts::KoItemAsset>();
      asset->koItemType = type;
      asset->name = name + std::to_string(key);
      table.Add(key, asset);
    };
    add(tables.amounts, 0, KO::Scripts::KoItemType::Gold, "Gold");
    add(tables.amounts, 1, KO::Scripts::KoItemType::Gem, "Gems");
    for (int key : heroKeys) add(tables.heroes, key, KO::Scripts::KoItemType::Hero, "Hero");
    for (int key : weaponKeys) add(tables.weapons, key, KO::Scripts::KoItemType::Weapon, "Weapon");
    return tables;
  }

  // A manager made as the game scene makes it (its start-up runs inside).
  static Manager* CreateManager() {
    return engine::SceneObject::Create("KoInventoryAndStatsManager")->AddComponent<Manager>();
  }

  static std::vector<int> Keys(const std::vector<PlayerItem>& items) {
    std::vector<int> keys;
    for (const PlayerItem& item : items) keys.push_back(item.itemKey);
    return keys;
  }

  std::vector<std::string> Errors() { return Log().Texts(engine::LogChannel::Error); }
  // How many error lines contain every one of `parts`.
  int ErrorsWith(const std::vector<std::string>& parts) {
    int count = 0;
    for (const std::string& line : Errors()) {
      bool all = true;
      for (const std::string& part : parts) all = all && line.find(part) != std::string::npos;
      if (all) ++count;
    }
    return count;
  }
};

}  // namespace testing_support
