/*
 * Runs each counter component of the shop and chest screens against a real inventory manager and
 * checks the Text on the same object. One table row per counter pairs the component with the
 * observable it shows, and both parameterized tests run for every row. The first test follows a
 * value from a hidden screen to an open one, the second checks that a destroyed counter gives up
 * its subscription. A separate test covers a counter placed on an object that has no Text.
 */
#include "game/ui/ko_counter_texts.h"

#include <functional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/ui/text.h"
#include "game/economy/economy_fixture.h"

namespace {

using namespace KO::Scripts::Ui;
using Manager = KO::Scripts::KoInventoryAndStatsManager;

struct CounterCase {
  const char* name;
  // Attaches the row's component and returns it as the base type, so that one test body can
  // destroy any of the counters.
  std::function<engine::Component*(engine::SceneObject&)> add;
  // A member pointer, because the manager is created inside each test and does not exist when the
  // table is built.
  KO::Scripts::ObservableValue<std::int32_t> Manager::*value;
  const char* key;
};

// GoogleTest finds this by argument lookup and prints the row's name in failures instead of its
// raw bytes.
void PrintTo(const CounterCase& c, std::ostream* os) {
  *os << c.name;
}

class CounterTextTest : public testing_support::EconomyFixture,
                        public testing::WithParamInterface<CounterCase> {};

// A counter on a screen that is built hidden and opened later, as the game's panels are.
TEST_P(CounterTextTest, ShowsTheCurrentValueAtOnceAndFollowsIt) {
  const CounterCase& c = GetParam();
  // 120 must never reach the label: by the time the counter starts, the value is already 135.
  Store().SetInt(c.key, 120);
  Manager* inventory = CreateManager();
  auto& value = inventory->*c.value;

  auto* screen = engine::SceneObject::Create("ShopPanel");
  screen->SetActive(false);
  auto* label = engine::SceneObject::Create("Counter");
  label->GetTransform().SetParent(&screen->GetTransform(), false);
  auto* text = label->AddComponent<engine::Text>();
  text->text = "placeholder";
  c.add(*label);
  value.Set(135);  // changes while the screen is closed
  RunFrames(2);
  EXPECT_EQ(text->text, "placeholder");

  screen->SetActive(true);
  RunFrame();  // the counter starts
  EXPECT_EQ(text->text, "135");
  // No frame runs between a write and its check, so the label has to change inside Set itself.
  value.Set(-3);
  EXPECT_EQ(text->text, "-3");
  value.Set(2147483647);
  EXPECT_EQ(text->text, "2147483647");
}

TEST_P(CounterTextTest, StopsWithTheComponent) {
  const CounterCase& c = GetParam();
  Manager* inventory = CreateManager();
  auto& value = inventory->*c.value;
  // The manager may hold subscriptions of its own, so the counter is measured as one more than
  // this number, not as an absolute count.
  const std::size_t savers = value.SubscriberCount();
  auto* label = engine::SceneObject::Create("Counter");
  auto* text = label->AddComponent<engine::Text>();
  engine::Component* counter = c.add(*label);
  RunFrame();
  EXPECT_EQ(text->text, "0");
  EXPECT_EQ(value.SubscriberCount(), savers + 1);

  engine::Destroy(counter);
  RunFrame();
  value.Set(8);
  EXPECT_EQ(text->text, "0") << "the text stays, the counter is gone";
  EXPECT_EQ(value.SubscriberCount(), savers);
}

template <class T>
engine::Component* Add(engine::SceneObject& object) {
  return object.AddComponent<T>();
}

INSTANTIATE_TEST_SUITE_P(
    Counters, CounterTextTest,
    testing::Values(CounterCase{"Gold", Add<KoPlayerGoldText>, &Manager::PlayerGold, "PlayerGold"},
                    CounterCase{"Gems", Add<KoPlayerGemsText>, &Manager::PlayerGems, "PlayerGems"},
                    CounterCase{"ChestGold", Add<KoChestGold>, &Manager::ChestGold, "ChestGold"},
                    CounterCase{"ChestNormal", Add<KoChestNormal>, &Manager::ChestNormal, "ChestNormal"}),
    [](const testing::TestParamInfo<CounterCase>& info) { return std::string(info.param.name); });

class CounterWithoutTextTest : public testing_support::EconomyFixture {};

TEST_F(CounterWithoutTextTest, SaysSoOnce) {
  Manager* inventory = CreateManager();
  engine::SceneObject::Create("TopGoldText")->AddComponent<KoPlayerGoldText>();
  RunFrame();
  inventory->PlayerGold.Set(5);
  const auto errors = Errors();
  // Starting without a Text and the later write of 5 are two chances to complain, yet one error is
  // allowed. ASSERT stops here because errors[0] is read next.
  ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
  EXPECT_NE(errors[0].find("KoPlayerGoldText on 'TopGoldText'"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("\"PlayerGold\""), std::string::npos) << errors[0];
}

}  // namespace
