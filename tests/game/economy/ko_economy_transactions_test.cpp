// Every economic operation reaches the save file whole or not at all: the store is stopped at
// each of the operation's writes in turn (what a kill there leaves), and the file then holds the
// economy from before the operation or from after it, never a mix.
#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/platform/application/random.h"
#include "engine/save/internal/save_write_gate.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/economy/economy_fixture.h"
#include "game/economy/ko_shop_item.h"
#include "game/economy/ko_sop.h"

namespace {

// The economy as the file holds it, read on a connection of its own (the store may hold values
// back in memory; those died with the "killed" process).
std::map<std::string, std::string> FileEconomy(const std::filesystem::path& file) {
  std::map<std::string, std::string> values;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    const char* sql =
        "SELECT key, value FROM save_values WHERE key IN ('PlayerGold', 'PlayerGems', 'ChestNormal', "
        "'ChestGold', "
        "'PlayerHeroes', 'PlayerWeapons', 'PlayerCurrentHero', 'PlayerCurrentHeroWeapon')";
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK)
      while (sqlite3_step(st) == SQLITE_ROW)
        values[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] =
            reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return values;
}

std::string Describe(const std::map<std::string, std::string>& values) {
  std::string text;
  for (const auto& [key, value] : values) text.append(key).append("=").append(value).append(" ");
  return text;
}

class EconomyTransactionTest : public testing_support::EconomyFixture {
 protected:
  void TearDown() override {
    engine::SaveWriteGate::Disarm();
    EconomyFixture::TearDown();
  }

  // A manager on a file that holds 500 gold, 40 gems, 2 normal and 2 gold chests.
  Manager* Start() {
    Manager::UseItemTables(Tables({0, 1, 2}, {0, 1, 2}));
    Store().SetInt("PlayerGold", 500);
    Store().SetInt("PlayerGems", 40);
    Store().SetInt("ChestNormal", 2);
    Store().SetInt("ChestGold", 2);
    return CreateManager();
  }
};

TEST_F(EconomyTransactionTest, AKillAtAnyWriteOfAnOperationLeavesTheStateBeforeOrAfterIt) {
  struct Operation {
    const char* name;
    std::function<void(Manager&)> run;
  };
  auto shop = [](ChestType chest, SaleType sale, int price) {
    return [=](Manager&) {
      auto* offer = engine::SceneObject::Create("Offer");
      offer->AddComponent<engine::Button>();
      auto* item = offer->AddComponent<KoShopItem>();
      item->chestType = chest;
      item->saleType = sale;
      item->itemPrice = price;
      if (chest == ChestType::GOLD)
        item->BuyChestGold();
      else if (chest == ChestType::STANDARDX3)
        item->BuyChestX3Normal();
      else
        item->BuyChestNormal();
    };
  };
  const Operation operations[] = {
      {"buy a normal chest", shop(ChestType::STANDARDX1, SaleType::GOLD, 150)},
      {"buy three normal chests", shop(ChestType::STANDARDX3, SaleType::GOLD, 400)},
      {"buy a gold chest for gems", shop(ChestType::GOLD, SaleType::CRYSTALS, 30)},
      {"buy a gold chest for gold", shop(ChestType::GOLD, SaleType::GOLD, 300)},
      {"open a normal chest", [](Manager& m) { m.OpenChestNormal(); }},
      {"open a gold chest", [](Manager& m) { m.OpenChestGold(); }},
  };
  const std::filesystem::path file = Store().File();
  for (const Operation& operation : operations) {
    int writes = 0;
    for (int stopAt = 1;; ++stopAt) {
      SCOPED_TRACE(testing::Message() << operation.name << ", stopped at write " << stopAt);
      engine::Random::InitState(7);  // the same draws each time
      Manager* inventory = Start();
      const auto before = FileEconomy(file);
      engine::SaveWriteGate::Arm(stopAt, engine::SaveWriteGate::Mode::Stop);
      operation.run(*inventory);
      const bool reached = engine::SaveWriteGate::Stopped();
      const auto left = FileEconomy(file);
      engine::SaveStore::CloseCurrent();  // the "killed" store: what it held back is lost
      engine::SaveWriteGate::Disarm();
      const auto after = FileEconomy(file);  // without a stop, the whole operation
      if (reached) {
        ++writes;
        EXPECT_EQ(left, before)
            << "a kill inside the operation must leave the state before it; the file holds " << Describe(left)
            << "instead of " << Describe(before);
      } else {
        EXPECT_EQ(left, after);
        EXPECT_NE(after, before) << "the operation changes the economy";
      }
      engine::Destroy(&inventory->GetSceneObject());
      RunFrames(1);
      std::filesystem::remove(file);
      std::filesystem::remove(file.string() + "-wal");
      std::filesystem::remove(file.string() + "-shm");
      if (!reached) break;
    }
    EXPECT_GE(writes, 1) << operation.name << " writes something";
  }
}

}  // namespace

namespace {

// Balances and counts stop at the largest 32-bit value instead of wrapping to a negative one; a
// chest the count cannot hold is not sold.
TEST_F(EconomyTransactionTest, CountsNeverWrapAndAFullChestCountIsNotSold) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  struct Sum {
    std::int32_t value;
    std::int64_t amount;
    std::int32_t expected;
  };
  for (const Sum& c :
       {Sum{kMax - 5, 10, kMax}, Sum{kMax, 1, kMax}, Sum{5, -10, 0}, Sum{0, std::int64_t{1} << 40, kMax},
        Sum{kMax, -(std::int64_t{1} << 40), 0}, Sum{7, 3, 10}})
    EXPECT_EQ(Manager::SaturatingAdd(c.value, c.amount), c.expected) << c.value << " + " << c.amount;

  Manager* inventory = Start();
  inventory->PlayerGems.Set(kMax - 2);
  Log().Clear();
  inventory->OpenChestNormal();  // 5 to 14 gems
  EXPECT_EQ(inventory->PlayerGems.Value(), kMax);
  EXPECT_EQ(Store().GetInt("PlayerGems"), kMax);
  EXPECT_EQ(inventory->ChestNormal.Value(), 1);
  EXPECT_EQ(ErrorsWith({"\"PlayerGems\" is at its largest value"}), 1);

  inventory->ChestNormal.Set(kMax);
  inventory->PlayerGold.Set(1000);
  auto* offer = engine::SceneObject::Create("Offer");
  offer->AddComponent<engine::Button>();
  auto* item = offer->AddComponent<KoShopItem>();
  item->itemPrice = 150;
  item->BuyChestNormal();
  EXPECT_EQ(inventory->PlayerGold.Value(), 1000) << "no price taken for a chest that cannot be held";
  EXPECT_EQ(Store().GetInt("PlayerGold"), 1000);
  EXPECT_EQ(inventory->ChestNormal.Value(), kMax);
  inventory->ChestGold.Set(kMax);
  item->chestType = ChestType::GOLD;
  item->BuyChestGold();
  EXPECT_EQ(inventory->PlayerGold.Value(), 1000);
  EXPECT_EQ(inventory->ChestGold.Value(), kMax);
}

}  // namespace
