// Chests, the shop, the lobby's heroes and the hero list, on a manager made as the game scene makes
// it, with small screens and hero models of the tests' own.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/platform/application/random.h"
#include "engine/resources/resources.h"
#include "engine/scene/template.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/economy/balance_folder.h"
#include "game/economy/economy_fixture.h"
#include "game/economy/ko_lobby_player_spawner.h"
#include "game/economy/ko_shop_item.h"
#include "game/economy/ko_shop_offers.h"
#include "game/economy/ko_shop_special_first_start_day_money_chest.h"
#include "game/economy/ko_show_new_chest.h"
#include "game/economy/ko_sop.h"
#include "game/flow/ko_game_controller.h"
#include "game/gameplay/ko_character.h"
#include "game/ui/ko_player_select_button.h"
#include "game/ui/ko_select_hero_ui_content.h"
#include "game/ui/ko_select_hero_ui_scroll_cell.h"
#include "game/ui/ko_shop_chest_rewards.h"
#include "game/ui/ko_ui.h"

namespace {

using KO::Scripts::ItemTables;
using KO::Scripts::KoItemType;
using KO::Scripts::KoLobbyPlayerSpawner;
using KO::Scripts::Shop::KoShowNewChest;
using KO::Scripts::Ui::KoUi;

// Drives the inventory manager through chest openings, shop purchases, lobby browsing and hero
// selection, then compares its live values with the saved store and the visible panels. Tests put
// item tables and stored ownership in place before the manager is created when its starting state
// matters. Those that look at panels call MakeUi next, and the lobby tests add a spawner after
// that. Frames are run by hand, because components start and destroyed objects disappear only as
// frames pass. The manager's values, the store and the ui pointer are the state that fixture
// helpers and tests share.
constexpr const char* kHeroTemplate = "EconomyTestHero";
constexpr const char* kWeaponTemplate = "EconomyTestWeapon";

// A hero model: a KoCharacter with a right hand and one visible part; a weapon: one part.
void RegisterTestModels() {
  // The builder links the hand anchor itself, as a scene would. The anchor is the transform of a
  // child parented under the same root, so it moves with the model. The lobby tests later look at
  // currentPlayerWeapon on such models.
  engine::Resources::RegisterTemplate(kHeroTemplate, [](engine::SceneObject& root) {
    auto* character = root.AddComponent<KoCharacter>();
    auto* hand = engine::SceneObject::Create("RightHand");
    hand->GetTransform().SetParent(&root.GetTransform(), false);
    character->rightHandEquipAnchor = &hand->GetTransform();
  });
  // The builder adds nothing to the root: the lobby tests ask only whether a weapon object exists
  // or has gone, so an empty object is enough.
  engine::Resources::RegisterTemplate(kWeaponTemplate, [](engine::SceneObject&) {});
}

class ChestsAndShopTest : public testing_support::EconomyFixture {
 protected:
  void SetUp() override {
    // The base fixture is set up first, then the two templates are registered by name, so they are
    // ready before a test body names them in item tables or loads one for the spawner.
    EconomyFixture::SetUp();
    RegisterTestModels();
  }

  // Tables with heroes and weapons of these keys whose models are the tests' own.
  static ItemTables ModelTables(std::initializer_list<int> heroKeys, std::initializer_list<int> weaponKeys) {
    ItemTables tables = Tables(heroKeys, weaponKeys);
    // Each asset is reached through its table entry, so changing prefab here changes what the
    // returned tables refer to. Tests that draw no models use plain Tables instead.
    for (auto& [key, asset] : tables.heroes) asset->prefab = kHeroTemplate;
    for (auto& [key, asset] : tables.weapons) asset->prefab = kWeaponTemplate;
    return tables;
  }

  // A screen root with the panels the economy opens: the new-chest panel with its picture and
  // count, the chest-rewards panel, the notice and the lobby's two buttons.
  KoUi* MakeUi() {
    ui = engine::SceneObject::Create("KoUi")->AddComponent<KoUi>();
    // The lambda parents each object to ui, so ui has to be assigned before the first call. The
    // objects are separate children rather than components on one object, because panels and
    // buttons are switched on and off independently.
    auto child = [this](const char* name) {
      auto* o = engine::SceneObject::Create(name);
      o->GetTransform().SetParent(&ui->GetTransform(), false);
      return o;
    };
    engine::SceneObject* newChest = child("NewChest");
    auto* panel = newChest->AddComponent<KoShowNewChest>();
    panel->text = child("NewChestCount")->AddComponent<engine::Text>();
    panel->imageNormal = child("NormalPicture")->AddComponent<engine::Image>();
    panel->imageGold = child("GoldPicture")->AddComponent<engine::Image>();
    // All panel and button links are made before the single frame at the end of this method. The
    // root closes its panels when it starts, so a link made after that frame would miss the
    // closing and leave a panel in its created state.
    ui->showNewChest = newChest;
    engine::SceneObject* rewards = child("ChestRewards");
    rewards->AddComponent<KO::Scripts::Shop::KoShopChestRewards>()->numberOfItems =
        child("ChestRewardsNumber")->AddComponent<engine::Text>();
    ui->showChestRewards = rewards;
    ui->functionalUnavailableUi = child("Unavailable");
    ui->lobby = child("Lobby");
    ui->lobbyButtonStartGame = child("Start");
    ui->lobbyButtonStartShop = child("ToShop");
    RunFrames(1);  // the screen root starts: every panel closed
    return ui;
  }
  // Reads through ui, so it may be called only after MakeUi. It looks the component up on each
  // call instead of keeping a pointer.
  KoShowNewChest* NewChest() const { return ui->showNewChest->GetComponent<KoShowNewChest>(); }

  // Null until MakeUi runs. Some chest tests never call it, and so also exercise opening a gold
  // chest with no screen root made by the fixture.
  KoUi* ui = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Chests

TEST_F(ChestsAndShopTest, WithNoChestOfAKindOpeningChangesNothing) {
  Manager* inventory = CreateManager();
  MakeUi();
  inventory->PlayerGems.Set(7);
  inventory->OpenChestGold();
  inventory->OpenChestNormal();
  // The wait gives delayed effects time to land, so the checks below cover a late payment as well
  // as an immediate one.
  RunSeconds(1.5);
  EXPECT_EQ(inventory->PlayerGems.Value(), 7);
  EXPECT_EQ(inventory->ChestGold.Value(), 0);
  EXPECT_EQ(inventory->ChestNormal.Value(), 0);
  EXPECT_EQ(Keys(inventory->PlayerHeroes.Value()), std::vector<int>{0});
  EXPECT_FALSE(Store().HasKey("PlayerHeroes")) << "no gold chest, so no SaveItems";
  EXPECT_FALSE(ui->showChestRewards->ActiveSelf());
}

TEST_F(ChestsAndShopTest, AGoldChestWithEverythingOwnedStillConsumesSavesAndPlays) {
  Manager::UseItemTables(Tables({0, 1}, {0, 1}));
  PutOwned("PlayerHeroes", {0, 1}, KoItemType::Hero);
  PutOwned("PlayerWeapons", {0, 1}, KoItemType::Weapon);
  Manager* inventory = CreateManager();
  inventory->PlayerGems.Set(3);
  // PutOwned had already written both lists. Removing them after the manager has loaded them means
  // that finding the keys again later can only come from the opening itself, even though the lists
  // did not change.
  Store().DeleteKey("PlayerHeroes");
  Store().DeleteKey("PlayerWeapons");
  // Two chests rather than one, so that a result of 1 tells taking a single chest apart from
  // clearing the count. The default of -1 in the store check keeps a missing key from passing as a
  // value.
  inventory->ChestGold.Set(2);
  inventory->OpenChestGold();
  EXPECT_EQ(inventory->ChestGold.Value(), 1);
  EXPECT_EQ(Store().GetInt("ChestGold", -1), 1) << "stored at once";
  EXPECT_EQ(Keys(inventory->PlayerHeroes.Value()), (std::vector<int>{0, 1}));
  EXPECT_EQ(Keys(inventory->PlayerWeapons.Value()), (std::vector<int>{0, 1}));
  EXPECT_TRUE(Store().HasKey("PlayerHeroes")) << "the lists are saved all the same";
  EXPECT_TRUE(Store().HasKey("PlayerWeapons"));
  EXPECT_EQ(inventory->PlayerGems.Value(), 3) << "the chest's gold heads the show's list but is not paid";
}

TEST_F(ChestsAndShopTest, GoldChestsGrantOnlyWhatIsNotOwnedAndMakeItCurrent) {
  // Over many draws: every grant is new, becomes current, and the stored lists follow.
  for (std::uint32_t seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE(seed);
    // The ownership saved by the previous seed is removed before the next manager is made;
    // otherwise its grants would carry over and the pool of new items would shrink from seed to
    // seed. The random state is also set before creation, so a failing seed can be repeated.
    Store().DeleteKey("PlayerHeroes");
    Store().DeleteKey("PlayerWeapons");
    engine::Random::InitState(seed);
    Manager::UseItemTables(Tables({0, 1, 2, 3}, {0, 1, 2}));
    Manager* inventory = CreateManager();
    inventory->ChestGold.Set(2);
    for (int open = 0; open < 2; ++open) {
      const auto heroesBefore = Keys(inventory->PlayerHeroes.Value());
      const auto weaponsBefore = Keys(inventory->PlayerWeapons.Value());
      inventory->OpenChestGold();
      const auto heroes = Keys(inventory->PlayerHeroes.Value());
      const auto weapons = Keys(inventory->PlayerWeapons.Value());
      // A grant may land in either list, so the two sizes are added: one opening raises the total
      // by exactly one, whichever kind was drawn. This is an ASSERT because the branch below
      // relies on exactly one list having grown.
      ASSERT_EQ(heroes.size() + weapons.size(), heroesBefore.size() + weaponsBefore.size() + 1)
          << "one grant";
      EXPECT_TRUE(std::is_sorted(heroes.begin(), heroes.end()));
      EXPECT_EQ(std::set<int>(heroes.begin(), heroes.end()).size(), heroes.size())
          << "never the same hero twice";
      EXPECT_EQ(std::set<int>(weapons.begin(), weapons.end()).size(), weapons.size());
      // The list that grew tells the kind of grant. The granted key is then read from the current
      // hero or current weapon, and its absence from the list taken before the opening proves both
      // that it is new and that it became current.
      if (heroes.size() > heroesBefore.size()) {
        const int granted = inventory->PlayerCurrentHero.Value();
        EXPECT_EQ(std::count(heroesBefore.begin(), heroesBefore.end(), granted), 0);
        EXPECT_EQ(inventory->LobbySelectedCurrentHero.Value(), granted) << "the lobby shows it at once";
      } else {
        EXPECT_EQ(std::count(weaponsBefore.begin(), weaponsBefore.end(),
                             inventory->PlayerCurrentHeroWeapon.Value()),
                  0);
      }
      EXPECT_EQ(Store().GetList("PlayerHeroes", nlohmann::json()).size(), heroes.size());
      EXPECT_EQ(Store().GetList("PlayerWeapons", nlohmann::json()).size(), weapons.size());
    }
    // The manager is destroyed and a frame run before the next seed creates its own, so that two
    // managers do not live side by side and answer for the same store.
    engine::Destroy(&inventory->GetSceneObject());
    RunFrames(1);
  }
}

TEST_F(ChestsAndShopTest, ANormalChestPaysFiveToFourteenGemsBeforeThePanelShows) {
  Manager* inventory = CreateManager();
  MakeUi();
  auto* number =
      ui->showChestRewards->GetComponent<KO::Scripts::Shop::KoShopChestRewards>()->numberOfItems.Get();
  // Enough openings to see both ends of the range. If the ten amounts from 5 to 14 are equally
  // likely, the chance of missing a given one in 200 draws is 0.9 to the power 200, less than one
  // in a billion.
  constexpr int kChests = 200;
  inventory->ChestNormal.Set(kChests);
  // The starting values lie outside the range on the wrong sides, so the first opening replaces
  // both. A first payment of 8, for example, makes lowest and highest 8, and later ones can only
  // widen that.
  int lowest = 100, highest = 0;
  for (int i = 0; i < kChests; ++i) {
    const int before = inventory->PlayerGems.Value();
    inventory->OpenChestNormal();
    const int gems = inventory->PlayerGems.Value() - before;
    lowest = std::min(lowest, gems);
    highest = std::max(highest, gems);
    ASSERT_EQ(number->text, std::to_string(gems));
    // Compared after each opening and not just at the end, so a payment that reached memory but
    // was saved late would fail on the very opening that caused it.
    ASSERT_EQ(Store().GetInt("PlayerGems", -1), inventory->PlayerGems.Value());
    ASSERT_TRUE(ui->showChestRewards->ActiveSelf()) << "the panel shows once the gems are paid";
  }
  EXPECT_EQ(lowest, 5);
  EXPECT_EQ(highest, 14);
  EXPECT_EQ(inventory->ChestNormal.Value(), 0);
  EXPECT_EQ(Store().GetInt("ChestNormal", -1), 0);
  RunSeconds(1.2);
  EXPECT_FALSE(ui->showChestRewards->ActiveSelf()) << "for one second of game time";
  EXPECT_TRUE(ui->lobby->ActiveSelf());
}

TEST_F(ChestsAndShopTest, ANormalChestPaysWhatTheBalanceFileRolls) {
  Manager* inventory = CreateManager();
  MakeUi();
  nlohmann::json balance = testing_support::ShippedBalanceJson();
  // The range is inclusive at both ends, so 20 and 21 are the only possible payments. The folder
  // is put in place after the manager exists, which means the roll has to use the balance in force
  // at the opening, not one kept from creation.
  balance["chests"]["normalGems"] = {20, 21};
  testing_support::BalanceFolder folder("chest", balance);
  inventory->ChestNormal.Set(40);
  // A set drops repeats, so forty payments reduce to the distinct amounts. Equality with {20, 21}
  // then proves two things at once: both ends occur and nothing else does.
  std::set<int> paid;
  for (int i = 0; i < 40; ++i) {
    const int before = inventory->PlayerGems.Value();
    inventory->OpenChestNormal();
    paid.insert(inventory->PlayerGems.Value() - before);
  }
  EXPECT_EQ(paid, (std::set<int>{20, 21}));
}

// ---------------------------------------------------------------------------------------------
// The shop

TEST_F(ChestsAndShopTest, PurchasesCheckTheBalanceTakeThePriceAndShowTheNewChest) {
  struct Case {
    const char* name;
    ChestType chest;
    SaleType sale;
    int price, gold, gems;
    // expected
    bool bought;
    int goldAfter, gemsAfter, normalAfter, goldChestsAfter;
    const char* count;  // on the new-chest panel
  };
  // Refused rows are one unit short in the currency of the sale and rich in the other: 149 gold
  // against a price of 150 with 999 gems, or 29 gems against 30 with 1000 gold. A check of the
  // wrong balance would therefore let them through. In the row for three chests, 500 gold less 400
  // leaves 100, the count rises by 3 and the panel reads x3.
  const Case cases[] = {
      {"normal, gold equal to the price", ChestType::STANDARDX1, SaleType::GOLD, 150, 150, 9, true, 0, 9, 1,
       0, "1"},
      {"normal, one gold short", ChestType::STANDARDX1, SaleType::GOLD, 150, 149, 999, false, 149, 999, 0, 0,
       ""},
      {"three normal", ChestType::STANDARDX3, SaleType::GOLD, 400, 500, 0, true, 100, 0, 3, 0, "x3"},
      {"gold chest for gems", ChestType::GOLD, SaleType::CRYSTALS, 30, 1000, 30, true, 1000, 0, 0, 1, "1"},
      {"gold chest, gems short", ChestType::GOLD, SaleType::CRYSTALS, 30, 1000, 29, false, 1000, 29, 0, 0,
       ""},
      {"gold chest for gold", ChestType::GOLD, SaleType::GOLD, 500, 500, 3, true, 0, 3, 0, 1, "1"},
  };
  Manager* inventory = CreateManager();
  MakeUi();
  auto* message = engine::SceneObject::Create("ShopMessage")->AddComponent<engine::Text>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One manager serves all the rows, so balances, chest counts and the panel are reset here.
    // Without closing the panel, a purchase in one row would make the refusal in the next look
    // like a sale.
    inventory->PlayerGold.Set(c.gold);
    inventory->PlayerGems.Set(c.gems);
    inventory->ChestNormal.Set(0);
    inventory->ChestGold.Set(0);
    ui->CloseShowNewChest();
    auto* offer = engine::SceneObject::Create("Offer");
    // The button is on the object before the frame in which the offer starts, because that start
    // connects the press. The purchase below then goes through a real click instead of a direct
    // call.
    offer->AddComponent<engine::Button>();
    auto* item = offer->AddComponent<KoShopItem>();
    item->chestType = c.chest;
    item->saleType = c.sale;
    item->itemPrice = c.price;
    item->messageText = message;
    item->itemPriceText = engine::SceneObject::Create("Price")->AddComponent<engine::Text>();
    RunFrames(1);  // the offer starts: its label and its press
    EXPECT_EQ(item->itemPriceText->text, std::to_string(c.price));
    offer->GetComponent<engine::Button>()->Click();

    EXPECT_EQ(inventory->PlayerGold.Value(), c.goldAfter);
    EXPECT_EQ(inventory->PlayerGems.Value(), c.gemsAfter);
    EXPECT_EQ(Store().GetInt("PlayerGold", -1), c.goldAfter);
    EXPECT_EQ(Store().GetInt("PlayerGems", -1), c.gemsAfter);
    EXPECT_EQ(inventory->ChestNormal.Value(), c.normalAfter);
    EXPECT_EQ(inventory->ChestGold.Value(), c.goldChestsAfter);
    EXPECT_EQ(ui->showNewChest->ActiveSelf(), c.bought);
    // The message text is shared by all the rows. A purchase that follows a refusal, such as the
    // three normal chests after the row one gold short, therefore also shows that the old message
    // is cleared.
    EXPECT_EQ(message->text.empty(), c.bought) << message->text;
    if (c.bought) {
      EXPECT_EQ(NewChest()->text->text, c.count);
      EXPECT_EQ(NewChest()->Gold(), c.chest == ChestType::GOLD);
    } else {
      EXPECT_NE(message->text.find(c.sale == SaleType::GOLD ? "gold" : "gems"), std::string::npos)
          << message->text;
    }
    engine::Destroy(offer);
    RunFrames(1);
  }
  // The all-time counters are not touched by the resets in the loop, and they count chests, not
  // purchases: 1 + 3 normal chests and 1 + 1 gold ones. Refused rows add nothing.
  EXPECT_EQ(inventory->chestNormalBoughForAllTime, 4);
  EXPECT_EQ(inventory->ChestGoldBoughForAllTime, 2);
}

TEST_F(ChestsAndShopTest, ThreeChestsBoughtOpenOneAtATime) {
  Manager* inventory = CreateManager();
  MakeUi();
  inventory->PlayerGold.Set(400);
  auto* item = engine::SceneObject::Create("Offer")->AddComponent<KoShopItem>();
  item->chestType = ChestType::STANDARDX3;
  item->itemPrice = 400;
  // Called directly, so no button or frame is needed. The sale type keeps its default, under which
  // the price of 400 comes out of the gold set above.
  item->BuyChestX3Normal();
  ASSERT_EQ(NewChest()->text->text, "x3");
  NewChest()->Open();
  EXPECT_EQ(inventory->ChestNormal.Value(), 2);
  EXPECT_FALSE(ui->showNewChest->ActiveSelf()) << "the panel closes";
  // The amount is random, so only the lower end of the normal chest's roll is checked. Three
  // chests less the one opened leave the 2 expected above.
  EXPECT_GE(inventory->PlayerGems.Value(), 5);
}

TEST_F(ChestsAndShopTest, ANormalChestOfferInGemsDoesNothing) {
  Manager* inventory = CreateManager();
  inventory->PlayerGems.Set(1000);
  inventory->PlayerGold.Set(1000);
  auto* item = engine::SceneObject::Create("Offer")->AddComponent<KoShopItem>();
  // Both balances are far above the price of 10, so a lack of funds cannot be why nothing happens;
  // the pairing of a normal chest with gems is what stops the sale.
  item->saleType = SaleType::CRYSTALS;
  item->itemPrice = 10;
  item->BuyChestNormal();
  EXPECT_EQ(inventory->ChestNormal.Value(), 0);
  EXPECT_EQ(inventory->PlayerGems.Value(), 1000);
  EXPECT_EQ(inventory->PlayerGold.Value(), 1000);
}

TEST_F(ChestsAndShopTest, TheFirstDaysOfferShowsUpToItsLastMomentAndThenGoes) {
  const engine::DateTime first(2026, 3, 1, 12, 0, 0, 0, engine::DateTimeKind::Local);
  // Stored before the manager is created, so the first start is already on file when anything asks
  // for it. The ASSERT stops the test if the write fails, since the window checks would then mean
  // nothing.
  ASSERT_TRUE(Store().SetDateTime("GameInfo_FirstStart", first));
  Manager* inventory = CreateManager();
  MakeUi();
  // The window is measured in ticks from the moment of first start, not in calendar days: a start
  // at noon ends at noon three days later. That moment still counts as inside, and one tick more,
  // the smallest step there is, falls outside.
  const engine::DateTime edge = first.AddTicks(3 * engine::DateTime::kTicksPerDay);
  // Makes a new offer on each call. An offer once found inside its window stays shown, so the
  // check just past the edge needs an object that has not been set up before.
  auto offer = [] {
    auto* special = engine::SceneObject::Create("Special")
                        ->AddComponent<KO::Scripts::Shop::KoShopSpecialFirstStartDayMoneyChest>();
    special->specialFirstStartDays = 3;
    return special;
  };
  auto* atEdge = offer();
  atEdge->Setup(edge);
  EXPECT_TRUE(atEdge->GetSceneObject().ActiveSelf()) << "exactly three days on";
  auto* past = offer();
  past->Setup(edge.AddTicks(1));
  EXPECT_FALSE(past->GetSceneObject().ActiveSelf()) << "a moment later";
  atEdge->Setup(edge.AddTicks(engine::DateTime::kTicksPerDay));
  EXPECT_TRUE(atEdge->GetSceneObject().ActiveSelf()) << "found inside its window, it stays while it lives";

  // Pressing it shows the notice and costs nothing.
  inventory->PlayerGold.Set(500);
  inventory->PlayerGems.Set(50);
  engine::SceneObject::Create("KoSop")->AddComponent<KO::Scripts::Shop::KoSop>();
  atEdge->BuySpecialFirstStartDayMoneyChest();
  EXPECT_TRUE(ui->functionalUnavailableUi->ActiveSelf());
  EXPECT_EQ(inventory->PlayerGold.Value(), 500);
  EXPECT_EQ(inventory->PlayerGems.Value(), 50);
  EXPECT_EQ(inventory->ChestNormal.Value() + inventory->ChestGold.Value(), 0);
}

// ---------------------------------------------------------------------------------------------
// Damaged data

TEST_F(ChestsAndShopTest, ANegativeStoredCountOrBalanceReadsAsZeroAndOwnedItemsStay) {
  // Raw rows are written before the manager loads, to get values into the store that its own
  // operations would not produce. The valid count of 4 beside them shows that a bad row does not
  // disturb a good one.
  PutRaw("PlayerGold", "int", "-50");
  PutRaw("ChestGold", "int", "-2");
  PutRaw("ChestNormal", "int", "4");
  PutOwned("PlayerHeroes", {0, 3}, KoItemType::Hero);
  Manager* inventory = CreateManager();
  EXPECT_EQ(inventory->PlayerGold.Value(), 0);
  EXPECT_EQ(inventory->ChestGold.Value(), 0);
  EXPECT_EQ(inventory->ChestNormal.Value(), 4);
  // The zero is written back to the row as well as used in memory, so the negative text does not
  // stay in the store.
  EXPECT_EQ(RawRow("PlayerGold")->value, "0");
  EXPECT_EQ(ErrorsWith({"\"PlayerGold\"", "-50"}), 1);
  EXPECT_EQ(ErrorsWith({"\"ChestGold\"", "-2"}), 1);
  EXPECT_EQ(Errors().size(), 2u) << "one line each, nothing more";
  EXPECT_EQ(Keys(inventory->PlayerHeroes.Value()), (std::vector<int>{0, 3}));
}

TEST_F(ChestsAndShopTest, ShopOffersTakeTheirPricesFromTheBalance) {
  using KO::Scripts::Shop::KoShopOffers;
  KO::Scripts::KoBalance balance = KO::Scripts::KoBalance::Shipped();
  // The shipped prices are replaced whole, so nothing here depends on their numbers. A and B serve
  // the offers parsed next, C is left out on purpose, and the last entry prices the first built-in
  // offer in the fallback check further down.
  balance.prices = {{"A", 10}, {"B", 30}, {"ShopNormalChestButton", 175}};
  const auto offers = KoShopOffers::Parse(nlohmann::json::parse(R"({
      "offers": [{"button": "A", "label": "a", "chestType": "DIAMOND", "saleType": "GOLD"},
                 {"button": "B", "label": "b", "chestType": "GOLD", "saleType": "CRYSTALS", "itemPrice": 99},
                 {"button": "C", "label": "c", "chestType": "GOLD", "saleType": "GOLD"}],
      "specialOffer": {"button": "S", "label": "s", "specialFirstStartDays": 5}})"),
                                          "shop.json", balance);
  ASSERT_EQ(offers.offers.size(), 3u);
  EXPECT_FALSE(offers.offers[0].known) << "shown, sells nothing";
  EXPECT_TRUE(offers.offers[1].known);
  EXPECT_EQ(offers.offers[1].itemPrice, 30) << "the balance's price, not the old field's";
  EXPECT_FALSE(offers.offers[2].known) << "no price: shown, sells nothing";
  EXPECT_EQ(offers.specialFirstStartDays, 5);
  // Each error names the file, the position in the offers and the offending value, so whoever
  // edits the file can find the entry. These faults leave the other offers in use.
  EXPECT_EQ(ErrorsWith({"shop.json", "offers[0].chestType", "DIAMOND"}), 1);
  EXPECT_EQ(ErrorsWith({"shop.json", "offers[1].itemPrice", "is not read", "prices.\"B\""}), 1);
  EXPECT_EQ(ErrorsWith({"shop.json", "offers[2]", "no price for \"C\""}), 1);

  // A refused file falls back to the built-in offers, still priced by the balance.
  const auto bad = KoShopOffers::Parse(nlohmann::json::parse(R"({
      "offers": [{"button": "A", "label": 5, "chestType": "GOLD", "saleType": "GOLD"}],
      "specialOffer": {"button": "S", "label": "s", "specialFirstStartDays": 3}})"),
                                       "shop.json", balance);
  // A label of the wrong type refuses the whole file, unlike an unknown chest type or a missing
  // price, which only stops the one offer from selling. The built-in offers then take over with
  // the same balance: 175 for the first, no price for the second.
  EXPECT_EQ(ErrorsWith({"shop.json", "offers[0].label", "not a string"}), 1);
  ASSERT_EQ(bad.offers.size(), 3u) << "the built-in offers";
  EXPECT_EQ(bad.offers[0].itemPrice, 175);
  EXPECT_FALSE(bad.offers[1].known) << "the balance has no price for it";
  EXPECT_EQ(bad.offers[2].saleType, SaleType::CRYSTALS);

  // The designer's file: the offers of the design.
  const auto file = KoShopOffers::Load();
  ASSERT_EQ(file.offers.size(), 3u);
  EXPECT_EQ(file.offers[1].itemPrice, 400);
  EXPECT_EQ(file.offers[2].chestType, ChestType::GOLD);
  EXPECT_EQ(file.specialFirstStartDays, 3);
}

// ---------------------------------------------------------------------------------------------
// The lobby's heroes and the hero list

class LobbyHeroesTest : public ChestsAndShopTest {
 protected:
  // A spawner as the lobby places it, with its first neighbours.
  KoLobbyPlayerSpawner* MakeSpawner() {
    auto* object = engine::SceneObject::Create("Spawner");
    auto* spawner = object->AddComponent<KoLobbyPlayerSpawner>();
    auto prefab = engine::Resources::Load<engine::Template>(kHeroTemplate);
    // The sign of x picks the side: the model at -2 becomes characterLeft and the one at 2
    // characterRight. Position and scale are set on the models because redraws are expected to
    // carry them over to the replacements.
    for (float x : {-2.f, 2.f}) {
      engine::SceneObject* model = engine::Instantiate(*prefab, &object->GetTransform(), false);
      model->GetTransform().SetLocalPosition({x, 0.f, 1.5f});
      model->GetTransform().SetLocalScale(glm::vec3(0.85f));
      (x < 0 ? spawner->characterLeft : spawner->characterRight) = model->GetComponent<KoCharacter>();
    }
    // Set on the left neighbour before the first frame, so the spawner finds it when it starts.
    // The tint test later checks that the value survives on models that have replaced this one.
    spawner->characterLeft->customAnimationInt = 2;
    RunFrames(1);
    return spawner;
  }
};

TEST_F(LobbyHeroesTest, TintsAndTheStartOrShopButtonFollowTheLobbyHero) {
  Manager::UseItemTables(ModelTables({0, 1, 2, 3}, {0}));
  PutOwned("PlayerHeroes", {0, 1}, KoItemType::Hero);
  Manager* inventory = CreateManager();
  MakeUi();
  // Made after the manager and the screen, so that in its first frame the spawner finds both the
  // heroes to draw and the buttons to switch.
  KoLobbyPlayerSpawner* spawner = MakeSpawner();
  struct Case {
    int lobby;
    bool centreBright, left, right, start;
  };
  // Heroes 0 and 1 owned, 0 current. The centre is bright only as the current hero; the
  // neighbours by ownership.
  const Case cases[] = {
      {0, true, false, true, true},    // left of 0 is 3 (not owned), right is 1 (owned)
      {2, false, true, false, false},  // not owned: darkened, the shop button
      {3, false, false, true, false},  // neighbours 2 and 0
      {1, false, true, false, false},  // owned but not current: the shop button too
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lobby);
    inventory->LobbySelectedCurrentHero.Set(c.lobby);
    RunFrames(1);
    // The three references are read from the spawner again after each change, because a redraw
    // puts new models in place of the old. A pointer kept from an earlier row would refer to a
    // model that is gone.
    ASSERT_TRUE(spawner->character && spawner->characterLeft && spawner->characterRight);
    EXPECT_EQ(spawner->character->heroAvailable, c.centreBright);
    EXPECT_EQ(spawner->characterLeft->heroAvailable, c.left);
    EXPECT_EQ(spawner->characterRight->heroAvailable, c.right);
    EXPECT_EQ(ui->lobbyButtonStartGame->ActiveSelf(), c.start);
    EXPECT_EQ(ui->lobbyButtonStartShop->ActiveSelf(), !c.start);
    EXPECT_TRUE(spawner->character->currentPlayerWeapon) << "the centre hero holds the weapon";
    EXPECT_FALSE(spawner->characterLeft->currentPlayerWeapon);
    // The neighbours keep the spots, scales and idle motions the scene gave.
    EXPECT_FLOAT_EQ(spawner->characterLeft->GetTransform().Position().x, -2.f);
    EXPECT_FLOAT_EQ(spawner->characterRight->GetTransform().LocalScale().x, 0.85f);
    EXPECT_EQ(spawner->characterLeft->customAnimationInt, 2);
    EXPECT_TRUE(spawner->characterLeft->customAnimationOnStart);
  }
  // Back to the current hero: the start button again.
  inventory->PlayerCurrentHero.Set(0);
  // The last row left the lobby on hero 1 while the current hero was already 0. Setting 0 again
  // must therefore still notify listeners although the value is unchanged, and the button is
  // checked with no frame run in between.
  EXPECT_TRUE(ui->lobbyButtonStartGame->ActiveSelf());
  EXPECT_EQ(engine::FindObjectsOfType<KoCharacter>().size(), 3u) << "every redraw replaces the three models";
}

TEST_F(LobbyHeroesTest, AGrantedWeaponReequipsTheCentreWithoutRedrawingTheNeighbours) {
  Manager::UseItemTables(ModelTables({0, 1, 2}, {0, 1}));
  Manager* inventory = CreateManager();
  MakeUi();
  KoLobbyPlayerSpawner* spawner = MakeSpawner();
  // These references turn false when their object is destroyed. Taken before the grant, they can
  // tell a model that was kept from one that was replaced by a lookalike.
  const engine::Ref<KoCharacter> centre = spawner->character, left = spawner->characterLeft,
                                 right = spawner->characterRight;
  const engine::Ref<engine::SceneObject> before = centre->currentPlayerWeapon;
  // The second entry of the weapon table has key 1, which is not the weapon in hand. The frame
  // after the grant lets the old weapon object disappear before it is checked.
  inventory->PlayerWeaponsAdd(*std::next(inventory->weapons.begin()));
  RunFrames(1);
  EXPECT_EQ(inventory->PlayerCurrentHeroWeapon.Value(), 1);
  EXPECT_TRUE(centre) << "the same centre model";
  EXPECT_TRUE(left && right) << "the neighbours were not redrawn";
  EXPECT_EQ(spawner->characterLeft.Get(), left.Get());
  EXPECT_TRUE(centre->currentPlayerWeapon);
  EXPECT_FALSE(before) << "the old weapon went";
}

// A hero cell for the list: image, name, select button.
void BuildTestCell(engine::SceneObject& root) {
  root.AddComponent<engine::RectTransform>();
  auto* cell = root.AddComponent<KO::Scripts::Ui::KoSelectHeroUiScrollCell>();
  // The cell builds its name from the prefix and the hero's key, for example HeroCell3, and the
  // button likewise. The list test finds both by these names.
  cell->cellNamePrefix = "HeroCell";
  cell->buttonNamePrefix = "HeroSelectButton";
  cell->image = root.AddComponent<engine::Image>();
  auto* button = engine::SceneObject::Create("Button");
  button->GetTransform().SetParent(&root.GetTransform(), false);
  button->AddComponent<engine::RectTransform>();
  button->AddComponent<engine::Button>();
  auto* select = button->AddComponent<KO::Scripts::Ui::KoPlayerSelectButton>();
  cell->selectButton = select;
  // The listener holds a reference that can tell when its target is gone, not a bare pointer. The
  // list rebuilds its cells on each selection, so a press arriving after the component was
  // destroyed does nothing.
  engine::Ref<KO::Scripts::Ui::KoPlayerSelectButton> ref(select);
  button->GetComponent<engine::Button>()->AddListener([ref] {
    if (ref) ref->Click();
  });
}

TEST_F(LobbyHeroesTest, TheHeroListFollowsGrantsAndSelection) {
  Manager::UseItemTables(ModelTables({0, 1, 2, 3}, {0}));
  PutOwned("PlayerHeroes", {0, 3}, KoItemType::Hero);
  Manager* inventory = CreateManager();
  auto* content = engine::SceneObject::Create("HeroListContent");
  content->AddComponent<engine::RectTransform>();
  auto* list = content->AddComponent<KoSelectHeroUiContent>();
  list->cellPrefab = std::make_shared<engine::Template>("TestHeroCell", &BuildTestCell);
  RunFrames(1);

  auto shown = [] {
    std::vector<std::string> out;  // "HeroCell3" or "HeroCell3+" when it has a select button
    for (int key = 0; key < 4; ++key) {
      engine::SceneObject* cell = engine::FindObjectByName("HeroCell" + std::to_string(key));
      if (cell == nullptr) continue;
      engine::SceneObject* button = engine::FindObjectByName("HeroSelectButton" + std::to_string(key));
      out.push_back(cell->Name() + (button != nullptr ? "+" : ""));
    }
    return out;
  };
  // Heroes 1 and 2 are not owned and have no cell. Hero 0 is the current one, so its cell carries
  // no select button, while hero 3 is owned and can be chosen.
  EXPECT_EQ(shown(), (std::vector<std::string>{"HeroCell0", "HeroCell3+"}));

  // A gold chest grants hero 2: a cell in key order, the new current hero without a button.
  inventory->PlayerHeroesAdd(*std::next(inventory->heroes.begin(), 2));
  // Checked before another frame runs, so the list has to rebuild inside the grant itself. Hero 0
  // regains its button because hero 2 has taken over as current.
  EXPECT_EQ(shown(), (std::vector<std::string>{"HeroCell0+", "HeroCell2", "HeroCell3+"}));
  EXPECT_EQ(list->childs.size(), 3u);

  // Selecting hero 3: its button goes, hero 2's comes back; the choice is stored.
  engine::FindObjectByName("HeroSelectButton3")->GetComponent<engine::Button>()->Click();
  // One press moves the current hero and the lobby selection together and saves the choice. The
  // lobby and the list would otherwise disagree about who is played.
  EXPECT_EQ(inventory->PlayerCurrentHero.Value(), 3);
  EXPECT_EQ(inventory->LobbySelectedCurrentHero.Value(), 3);
  EXPECT_EQ(Store().GetInt("PlayerCurrentHero", -1), 3);
  EXPECT_EQ(shown(), (std::vector<std::string>{"HeroCell0+", "HeroCell2+", "HeroCell3"}));
  // Replaced cells stay among the children until a frame has passed, so they are counted only now.
  // The three left are heroes 0, 2 and 3.
  RunFrames(1);
  EXPECT_EQ(content->GetTransform().Children().size(), 3u) << "the old cells are gone";
}

// ---------------------------------------------------------------------------------------------
// Stepping through the heroes in the lobby

TEST_F(ChestsAndShopTest, SteppingFollowsTheCatalogueOrderAndOwnership) {
  Manager* inventory = CreateManager();
  // A catalogue authored as 3, 1, 7 (not sorted); the player owns 1 and plays 0.
  ItemTables tables = Tables({3, 1, 7}, {0});
  // The catalogue is assigned to the live manager, replacing the one it was created with. Hero 0
  // thus stays owned and current without being in the catalogue, and stepping can land only on 3,
  // 1 or 7.
  inventory->heroes = tables.heroes;
  // The list is copied, extended and set as a whole, so listeners learn of the change through Set.
  // The entry added is the catalogue's second, key 1.
  std::vector<Manager::PlayerItem> owned = inventory->PlayerHeroes.Value();
  owned.emplace_back(*std::next(tables.heroes.begin()), 1);
  inventory->PlayerHeroes.Set(owned);
  // The controller's lobby operations need nothing but the inventory (it is not started).
  auto* controller = engine::SceneObject::Create("KoGameController")->AddComponent<KoGameController>();

  struct Case {
    int from;
    bool left;
    int lobby, current;
  };
  const Case cases[] = {
      {3, true, 7, 0},   // left of the first: the last; 7 is not owned, so only the lobby moves
      {3, false, 1, 1},  // right of 3: 1, owned, so it becomes the played hero
      {7, false, 3, 0},  // right of the last: the first
      {5, true, 7, 0},   // a selection not in the catalogue: left gives the last
      {5, false, 3, 0},  // ... and right the first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << (c.left ? " left" : " right"));
    // The current hero is reset first and the lobby selection second, because a change of the
    // current hero can move the lobby and would overwrite the starting point of the row.
    inventory->PlayerCurrentHero.Set(0);
    inventory->LobbySelectedCurrentHero.Set(c.from);
    if (c.left)
      controller->SelectHeroLeft();
    else
      controller->SelectHeroRight();
    // Both values are checked because a step always moves the lobby but changes the played hero
    // only on an owned one: right from 3 gives 1 and 1, while left from 3 gives 7 in the lobby and
    // leaves 0 in play.
    EXPECT_EQ(inventory->LobbySelectedCurrentHero.Value(), c.lobby);
    EXPECT_EQ(inventory->PlayerCurrentHero.Value(), c.current);
  }
}

}  // namespace
