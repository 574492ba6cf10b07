// The shop, a gold chest and the hero it grants, played by the built program headless through its
// screens: checked through the trace and the save file the run leaves.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/save/save_store.h"
#include "support/program_run.h"
#include "support/test_folder.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSource = VORRIN_SOURCE_DIR;

TEST(GoldChestScript, BuyAGoldChestWithGemsGetANewHeroAndWinALevelWithIt) {
  const testing_support::TestFolder folder("vorrin-gold-chest");
  const fs::path& work = folder.Path();
  fs::create_directories(work / "data");
  {
    // The inner block closes this store before the program opens the same file. Only gems are
    // seeded: 40 pays for the 30-gem chest, and whatever else the save holds at the end was
    // written by the run.
    engine::SaveStore store(work / "data" / "save.sqlite");
    ASSERT_TRUE(store.SetInt("PlayerGems", 40));
  }
  // Seed 2: the chest's draws give a hero, the Ranger (key 1).
  auto run = testing_support::RunProgram(
      "--headless --seed 2 --frames 20000 --ads instant --data-dir '" + (work / "data").string() +
      "' --script '" + (kSource / "tests/scenarios/scripts/gold_chest_new_hero.script").string() +
      "' --trace '" + (work / "trace.jsonl").string() + "'");
  // Stops here on failure, since the trace and save of a broken run would only add misleading
  // failures.
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto trace = testing_support::JsonLines(testing_support::Slurp(work / "trace.jsonl"));

  std::vector<std::string> economy, clicks, states, cards;
  for (const auto& r : trace) {
    // The kind is tested first because the records are const, and reading a key that a const JSON
    // object lacks is not allowed; only some kinds have `op`.
    if (r["kind"] == "ui" && r["op"] == "ShowChestRewardCard") cards.push_back(r["text"]);
    // Joins what, price, currency and balance after the step, as in "buy gold chest 30 gems 10".
    if (r["kind"] == "economy")
      economy.push_back(r["what"].get<std::string>() + " " + std::to_string(r["price"].get<int>()) + " " +
                        r["currency"].get<std::string>() + " " + std::to_string(r["balance"].get<int>()));
    if (r["kind"] == "ui-click") clicks.push_back(r["object"]);
    if (r["kind"] == "state" && r["from"] != r["to"]) states.push_back(r["to"]);
  }
  // Exact and in order: 40 gems less 30 leaves 10, opening uses the one gold chest and leaves 0,
  // and the free hero brings the count to 2.
  EXPECT_THAT(economy, testing::ElementsAre("buy gold chest 30 gems 10", "open gold chest 1 ChestGold 0",
                                            "grant hero Ranger 0 heroes 2"));
  // Only presence matters here; other clicks and their order are left open.
  EXPECT_THAT(clicks, testing::IsSupersetOf({"ShopGoldChestButton", "NewChestOpenButton", "HeroSelectButton0",
                                             "HeroSelectButton1", "LobbyPlayButton"}));
  EXPECT_THAT(states, testing::Contains("PlayLevelWin"));
  EXPECT_THAT(cards, testing::ElementsAre("New hero: Ranger!"))
      << "the card over the reward stage names the hero";

  // The save file holds every key of the economy with the run's values.
  engine::SaveStore store(work / "data" / "save.sqlite");
  EXPECT_EQ(store.GetInt("PlayerGems", -1), 10);
  EXPECT_GT(store.GetInt("PlayerGold", -1), 0) << "the won level paid gold";
  // The default of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(store.GetInt("ChestGold", -1), 0);
  EXPECT_EQ(store.GetInt("ChestNormal", -1), 0);
  // The script clicks both hero buttons, so this also shows that the choice was saved.
  EXPECT_EQ(store.GetInt("PlayerCurrentHero", -1), 1) << "the Ranger, selected again in the list";
  EXPECT_EQ(store.GetInt("LobbySelectedCurrentHero", -1), 1);
  EXPECT_EQ(store.GetInt("PlayerCurrentHeroWeapon", -1), 0);
  EXPECT_EQ(store.GetInt("CurrentLevel", -1), 1) << "the first level was won";
  EXPECT_TRUE(store.HasKey("GameInfo_FirstStart"));
  // The default is a null value, so a missing list fails. The comparison covers order and length:
  // the starting hero, then the Ranger, each once.
  EXPECT_EQ(store.GetList("PlayerHeroes", nlohmann::json()),
            nlohmann::json::parse(R"([{"itemCount":1,"itemKey":0,"itemType":100000},
                                      {"itemCount":1,"itemKey":1,"itemType":100000}])"));
  // Still just the starting weapon, so the chest granted a hero and nothing here.
  EXPECT_EQ(store.GetList("PlayerWeapons", nlohmann::json()),
            nlohmann::json::parse(R"([{"itemCount":1,"itemKey":0,"itemType":200000}])"));
}

}  // namespace
