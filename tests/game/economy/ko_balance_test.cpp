// The designer's balance file: the shipped file holds the shipped values, every kind of bad file is
// refused with its field and reason, and the game keeps the shipped values after one error line.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/economy/balance_folder.h"
#include "game/economy/economy_fixture.h"
#include "game/economy/ko_balance.h"

namespace {

using KO::Scripts::KoBalance;
using KO::Scripts::KoBalanceProblem;
using nlohmann::json;
using testing_support::BalanceFolder;
using testing_support::ShippedBalanceJson;

class KoBalanceTest : public testing_support::EconomyFixture {};

TEST_F(KoBalanceTest, TheShippedFileHoldsTheShippedValues) {
  // ReadFile takes the folder and finds balance.json in it; InUse below goes through the content
  // root instead.
  const auto read = KoBalance::ReadFile(std::filesystem::path(VORRIN_SOURCE_DIR) / "content/data");
  ASSERT_TRUE(read.balance) << read.problem.field << ": " << read.problem.reason;
  EXPECT_TRUE(*read.balance == KoBalance::Shipped());
  EXPECT_TRUE(KoBalance::InUse() == KoBalance::Shipped());
  // A refused file would also leave InUse equal to the shipped values, so only the empty error log
  // shows that the file itself was accepted.
  EXPECT_TRUE(Errors().empty());
}

TEST_F(KoBalanceTest, EachComboLengthFindsItsRow) {
  const KoBalance shipped = KoBalance::Shipped();
  // Lengths 1 and 2 share row 0, and the last row, 6, has no upper end: 8 and 500 both find it.
  const std::vector<std::pair<int, std::size_t>> shippedRows = {{1, 0}, {2, 0}, {3, 1},  {6, 4},
                                                                {7, 5}, {8, 6}, {500, 6}};
  for (const auto& [n, row] : shippedRows) EXPECT_EQ(shipped.ComboStepIndex(n), row) << n;

  // Rows that skip lengths: a row holds until the next one starts.
  KoBalance sparse = shipped;
  // Cut to three rows that start at 1, 4 and 10. The lengths tried lie on both sides of each
  // start: 3 is still row 0 and 4 is row 1, 9 is still row 1 and 10 is row 2.
  sparse.combo = {shipped.combo[0], shipped.combo[1], shipped.combo[2]};
  sparse.combo[1].from = 4;
  sparse.combo[2].from = 10;
  const std::vector<std::pair<int, std::size_t>> sparseRows = {{3, 0}, {4, 1}, {9, 1}, {10, 2}, {11, 2}};
  for (const auto& [n, row] : sparseRows) EXPECT_EQ(sparse.ComboStepIndex(n), row) << n;
}

// One way to spoil the shipped file. The damage edits a good copy in place, so whatever the parser
// refuses comes from that edit.
struct BadBalance {
  const char* name;
  std::function<void(json&)> damage;
  // Compared whole, with the path and index as the parser writes them, such as "combo[3].from".
  const char* field;
  const char* reason;  // a part of the reason
};

class KoBalanceBadFile : public KoBalanceTest, public testing::WithParamInterface<BadBalance> {};

TEST_P(KoBalanceBadFile, IsRefusedWithItsFieldAndReason) {
  // Parsed afresh for each case, so one case's damage cannot reach the next.
  json data = ShippedBalanceJson();
  GetParam().damage(data);
  try {
    (void)KoBalance::Parse(data);
    // Reached only if Parse returns. An exception of another type is not caught below, and
    // GoogleTest then fails the case.
    ADD_FAILURE() << "accepted";
  } catch (const KoBalanceProblem& problem) {
    EXPECT_EQ(problem.field, GetParam().field);
    EXPECT_NE(problem.reason.find(GetParam().reason), std::string::npos) << problem.reason;
  }
}

// Some cases also pin which check speaks. EightRows appends a copy of the last row, which repeats
// its start as well, yet the row count is what must be reported. RowsOutOfOrder sets row 3 to the
// start of row 2, so equal starts are refused too. ContinuePast64Bits is the largest unsigned
// 64-bit number: read as signed it would turn into -1, so the message must show it in full. The
// names become test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, KoBalanceBadFile,
    testing::Values(
        BadBalance{"NotAnObject", [](json& d) { d = json::array(); }, "the file",
                   "is a JSON array, not an object"},
        BadBalance{"UnknownField", [](json& d) { d["continueGem"] = 3; }, "continueGem", "is not a field"},
        BadBalance{"NoCombo", [](json& d) { d.erase("combo"); }, "combo", "is missing"},
        BadBalance{"EmptyCombo", [](json& d) { d["combo"] = json::array(); }, "combo",
                   "has 0 rows, not 1 to 7"},
        BadBalance{"EightRows", [](json& d) { d["combo"].push_back(d["combo"][6]); }, "combo", "has 8 rows"},
        BadBalance{"FirstRowPastOne", [](json& d) { d["combo"][0]["from"] = 2; }, "combo[0].from",
                   "the first row starts at a combo of 1"},
        BadBalance{"RowsOutOfOrder", [](json& d) { d["combo"][3]["from"] = 4; }, "combo[3].from",
                   "is 4, not past the row before's 4"},
        BadBalance{"NoSpeed", [](json& d) { d["combo"][1]["speed"] = 0; }, "combo[1].speed",
                   "0 is outside 1 to 500"},
        BadBalance{"SpeedByAWord", [](json& d) { d["combo"][1]["speed"] = "fast"; }, "combo[1].speed",
                   "\"fast\" is neither \"base\" nor a number"},
        BadBalance{"NegativeForce", [](json& d) { d["combo"][2]["force"] = -1; }, "combo[2].force",
                   "-1 is outside"},
        BadBalance{"MoreThanAFullBar", [](json& d) { d["combo"][6]["bonusSeconds"] = 31; },
                   "combo[6].bonusSeconds", "31 is outside 0 to 30"},
        BadBalance{"AlertAsText", [](json& d) { d["combo"][1]["alert"] = "yes"; }, "combo[1].alert",
                   "is a JSON string, not true or false"},
        BadBalance{"UnknownTrail", [](json& d) { d["combo"][0]["trail"] = "wide"; }, "combo[0].trail",
                   "\"wide\" is not one of keep, thin, thick"},
        BadBalance{"HapticAsNumber", [](json& d) { d["combo"][0]["haptic"] = 3; }, "combo[0].haptic",
                   "is a JSON number, not one of none, light, medium, heavy"},
        BadBalance{"MisspeltRowField", [](json& d) { d["combo"][4]["bonusSecond"] = 1; },
                   "combo[4].bonusSecond", "is not a field"},
        BadBalance{"NegativeContinue", [](json& d) { d["continueGems"] = -1; }, "continueGems",
                   "-1 is outside 0 to"},
        BadBalance{"FractionalContinue", [](json& d) { d["continueGems"] = 2.5; }, "continueGems",
                   "not a whole number"},
        BadBalance{"ContinuePast64Bits", [](json& d) { d["continueGems"] = 18446744073709551615u; },
                   "continueGems", "18446744073709551615 is outside"},
        BadBalance{"RollUpsideDown",
                   [](json& d) {
                     // Each number is acceptable alone and only their order is wrong, so the error
                     // names the pair and not one of its elements.
                     d["chests"]["normalGems"] = {14, 5};
                   },
                   "chests.normalGems", "the least, 14, is above the most, 5"},
        BadBalance{"RollOfOne", [](json& d) { d["chests"]["normalGems"] = json::array({5}); },
                   "chests.normalGems", "is not a pair [least, most]"},
        BadBalance{"NegativeRoll",
                   [](json& d) {
                     // The pair is in order here, so the error points at the single element, [0],
                     // that is out of range.
                     d["chests"]["normalGems"] = {-1, 3};
                   },
                   "chests.normalGems[0]", "-1 is outside"},
        BadBalance{"NoShownGold", [](json& d) { d["chests"].erase("goldChestShownGold"); },
                   "chests.goldChestShownGold", "is missing"},
        BadBalance{"NegativePrice", [](json& d) { d["prices"]["ShopGoldChestButton"] = -30; },
                   "prices.ShopGoldChestButton", "-30 is outside"},
        BadBalance{"PricesAsAList", [](json& d) { d["prices"] = json::array({150}); }, "prices",
                   "is a JSON array, not an object"}),
    [](const testing::TestParamInfo<BadBalance>& info) { return std::string(info.param.name); });

TEST_F(KoBalanceTest, EveryShopOfferHasAPriceAndEveryPriceAnOffer) {
  const std::filesystem::path shipped = std::filesystem::path(VORRIN_SOURCE_DIR) / "content/data";
  EXPECT_TRUE(KO::Scripts::PricesAgainstShop(KoBalance::Shipped(), shipped).empty());

  KoBalance misspelt = KoBalance::Shipped();
  // One misspelt key is wrong in both directions: an offer is left without a price, and a price
  // belongs to no offer.
  misspelt.prices.erase("ShopGoldChestButton");
  misspelt.prices["ShopGoldChestButon"] = 30;
  const auto problems = KO::Scripts::PricesAgainstShop(misspelt, shipped);
  // An ASSERT, because the lines below index both entries.
  ASSERT_EQ(problems.size(), 2u);
  // Missing prices come before stray ones. A missing price has no entry of its own to name, so its
  // field is the whole "prices" object and the reason names the offer, counted from 0.
  EXPECT_EQ(problems[0].field, "prices");
  EXPECT_EQ(problems[0].reason, "gives no price for \"ShopGoldChestButton\" (shop.json's offers[2])");
  EXPECT_EQ(problems[1].field, "prices.ShopGoldChestButon");
  EXPECT_EQ(problems[1].reason, "names no offer of shop.json");
}

TEST_F(KoBalanceTest, AFileThatCannotBeReadIsRefusedAsAWhole) {
  // Nothing is written into this folder, so there is no balance.json to open.
  const testing_support::TestFolder none("vorrin-balance-none");
  const std::filesystem::path& nowhere = none.Path();
  const auto missing = KoBalance::ReadFile(nowhere);
  EXPECT_FALSE(missing.balance);
  EXPECT_EQ(missing.problem.field, "the file");
  EXPECT_NE(missing.problem.reason.find("cannot be opened"), std::string::npos) << missing.problem.reason;

  // The first 200 characters of the dump stop before the outer brace closes, so the text cannot
  // parse. Passed as a string, it is written as it is.
  BalanceFolder cut("cut", ShippedBalanceJson().dump().substr(0, 200));
  const auto damaged = KoBalance::ReadFile(cut.Folder());
  EXPECT_FALSE(damaged.balance);
  EXPECT_EQ(damaged.problem.reason, "is not valid JSON");
}

TEST_F(KoBalanceTest, ARefusedFileIsSaidOnceAndTheShippedValuesPlay) {
  json data = ShippedBalanceJson();
  data["continueGems"] = -3;
  {
    // The block ends the folder's life, which puts the previous content root back before the next
    // folder is set up.
    BalanceFolder folder("refused", data);
    EXPECT_TRUE(KoBalance::InUse() == KoBalance::Shipped());
    // Asked a second time on purpose: the first use reads the file and logs the refusal, and this
    // one must add no line.
    EXPECT_TRUE(KoBalance::InUse() == KoBalance::Shipped());
    const std::string file = (folder.Folder() / "balance.json").string();
    // One line must carry the file's path, the field with its reason, and what the game does
    // instead.
    EXPECT_EQ(ErrorsWith({file, "continueGems: -3 is outside 0 to 100000", "the shipped values are used"}),
              1);
    EXPECT_EQ(Errors().size(), 1u) << "said once, not at each use";
  }
  // A good file of another folder is read as it is.
  data["continueGems"] = 7;
  BalanceFolder good("good", data);
  // 7 comes from this file and not from the refusal before it: a result kept for one folder does
  // not hold for another.
  EXPECT_EQ(KoBalance::InUse().continueGems, 7);
  // Still the one line from the refused file; the good one adds none.
  EXPECT_EQ(Errors().size(), 1u);
}

}  // namespace
