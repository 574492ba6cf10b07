/*
 * Checks the insertion-ordered dictionary, the two-level dictionary and the range helpers by what
 * their containers hold afterwards. Ordered results pass through Entries, which flattens a Table
 * into a vector of pairs, so a wrong order fails a test just as a wrong value does. Every test
 * builds its own containers, so the tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/utilities/qo_collect_helper.h"
#include "core/utilities/qo_multi_key_dictionary.h"
#include "core/utilities/qo_serialized_dictionary.h"

namespace Vexa::VexaCore::Scripts::Collections {
namespace {

// A derived type, so that copying and the JSON conversions are tested through a subclass and not
// just on the template itself.
class Table : public QoSerializedDictionary<std::string, int> {};

std::vector<std::pair<std::string, int>> Entries(const Table& table) {
  std::vector<std::pair<std::string, int>> out;
  for (const auto& [key, value] : table) out.emplace_back(key, value);
  return out;
}

using Pairs = std::vector<std::pair<std::string, int>>;

TEST(QoSerializedDictionary, EnumeratesInFirstInsertionOrder) {
  Table table;
  table.Set("b", 1);
  table.Set("a", 2);
  table.Set("c", 3);
  table.Set("b", 4);  // keeps its place
  table.Remove("a");
  table["a"] = 5;  // comes back at the end
  EXPECT_EQ(Entries(table), (Pairs{{"b", 4}, {"c", 3}, {"a", 5}}));
  // Add refuses a key that is present, where Set overwrites it. The lookup below still finds 3, so
  // the refused call changed nothing.
  EXPECT_THROW(table.Add("c", 9), std::invalid_argument);
  EXPECT_THROW(table.At("zz"), std::out_of_range);
  int value = 0;
  EXPECT_TRUE(table.TryGetValue("c", value));
  EXPECT_EQ(value, 3);

  // The copy owns its entries: adding "d" to it leaves the original at three.
  Table copy = table;
  copy.Set("d", 6);
  EXPECT_EQ(table.Count(), 3u);
  EXPECT_EQ(Entries(copy).back(), (std::pair<std::string, int>{"d", 6}));
}

TEST(QoSerializedDictionary, StoreAndRestoreKeepEntriesAndOrder) {
  Table table;
  table.Set("z", 1);
  table.Set("y", 2);
  table.Set("x", 3);
  // Fills the two parallel lists that are read below; a key and its value share the same index.
  table.OnBeforeSerialize();
  EXPECT_EQ(table.KeyData(), (std::vector<std::string>{"z", "y", "x"}));
  EXPECT_EQ(table.ValueData(), (std::vector<int>{1, 2, 3}));

  const nlohmann::json json = table;
  EXPECT_EQ(json, nlohmann::json::parse(R"({"keyData":["z","y","x"],"valueData":[1,2,3]})"));
  const Table restored = json.get<Table>();
  EXPECT_EQ(Entries(restored), Entries(table));
}

TEST(QoSerializedDictionary, RestoreUsesTheShorterListAndTheLastOfARepeatedKey) {
  const auto restored =
      nlohmann::json::parse(R"({"keyData":["a","b","a","c"],"valueData":[1,2,3]})").get<Table>();
  // The pairs read are (a,1), (b,2) and (a,3), and "c" is dropped for want of a value. The
  // repeated "a" takes the later value but keeps its first place.
  EXPECT_EQ(Entries(restored), (Pairs{{"a", 3}, {"b", 2}}));
  // An absent list is an error, not an empty one.
  EXPECT_THROW(nlohmann::json::parse(R"({"keyData":[]})").get<Table>(), nlohmann::json::exception);
}

TEST(QoMultiKeyDictionary, IndexerCreatesAndContainsKeyDoesNot) {
  QoMultiKeyDictionary<int, std::string, float> dic;
  EXPECT_FALSE(dic.ContainsKey(1, "x"));
  EXPECT_EQ(dic.Count(), 0u);
  dic[1];  // reading an absent outer key keeps an empty inner dictionary
  EXPECT_EQ(dic.Count(), 1u);
  EXPECT_FALSE(dic.ContainsKey(1, "x"));
  dic[1]["x"] = 2.5f;
  EXPECT_TRUE(dic.ContainsKey(1, "x"));
  EXPECT_FALSE(dic.ContainsKey(2, "x"));
  // Count covers outer keys only, so adding "x" did not raise it, and asking for the absent key 2
  // created nothing.
  EXPECT_EQ(dic.Count(), 1u);
}

TEST(QoCollectHelper, AddRangeVariants) {
  const std::map<std::string, int> add{{"a", 10}, {"b", 20}, {"c", 30}};

  std::unordered_map<std::string, int> overridden{{"b", 1}};
  QoCollectHelper::AddRangeOverride(overridden, add);
  EXPECT_EQ(overridden, (std::unordered_map<std::string, int>{{"a", 10}, {"b", 20}, {"c", 30}}));

  Table new_only;
  new_only.Set("b", 1);
  QoCollectHelper::AddRangeNewOnly(new_only, add);
  // "b" keeps both its value and its place; the new keys follow in the sorted order in which
  // std::map hands them over.
  EXPECT_EQ(Entries(new_only), (Pairs{{"b", 1}, {"a", 10}, {"c", 30}}));

  // A key already present fails at that pair, after the pairs before it went in.
  std::map<std::string, int> strict{{"b", 1}};
  // The map yields "a" first, which goes in; "b" then throws and "c" is never reached. There is no
  // rollback.
  EXPECT_THROW(QoCollectHelper::AddRange(strict, add), std::invalid_argument);
  EXPECT_EQ(strict, (std::map<std::string, int>{{"a", 10}, {"b", 1}}));
  Table strict_table;
  strict_table.Set("b", 1);
  EXPECT_THROW(QoCollectHelper::AddRange(strict_table, add), std::invalid_argument);
  EXPECT_EQ(Entries(strict_table), (Pairs{{"b", 1}, {"a", 10}}));
}

TEST(QoCollectHelper, ContainsKeysStopsAtTheFirstKeyFound) {
  const std::map<int, int> dic{{2, 0}, {4, 0}};
  // One match is enough: 4 is present although 1 and 9 are not. An empty key list matches nothing.
  EXPECT_TRUE(QoCollectHelper::ContainsKeys(dic, std::vector<int>{1, 4, 9}));
  EXPECT_FALSE(QoCollectHelper::ContainsKeys(dic, std::vector<int>{1, 3}));
  EXPECT_FALSE(QoCollectHelper::ContainsKeys(dic, std::vector<int>{}));
}

TEST(QoCollectHelper, LoopsVisitInOrderAndPassFailuresOn) {
  const std::vector<int> source{1, 2, 3, 4};
  std::vector<int> seen;
  QoCollectHelper::ForEach(source, [&](int v) { seen.push_back(v); });
  EXPECT_EQ(seen, source);

  seen.clear();
  // Returning true ends the loop, but only after the callback has handled that element, so 2 is
  // recorded and 3 is not.
  QoCollectHelper::ForEachOrBreak(source, [&](int v) {
    seen.push_back(v);
    return v == 2;
  });
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));

  EXPECT_THROW(QoCollectHelper::ForEach(source, [](int v) {
    if (v == 3) throw std::runtime_error("stop");
  }),
               std::runtime_error);
}

}  // namespace
}  // namespace Vexa::VexaCore::Scripts::Collections
