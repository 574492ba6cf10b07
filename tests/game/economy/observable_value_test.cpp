/*
 * Checks how a value hands its changes to subscribers and how long each subscription lasts. The
 * tests subscribe recording handlers, assign values, and compare one shared list of calls, so the
 * order between subscribers is checked as well as what each received. Subscribe delivers the held
 * value at once, while SubscribeFuture waits for the next assignment. Subscriptions tied to a
 * component need frames to run before they end, because destruction takes effect at the end of a
 * frame.
 */
#include "game/economy/observable_value.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "support/core_fixture.h"

namespace {

using KO::Scripts::ObservableValue;

// An empty component, there only to be the owner that a subscription is tied to.
class Owner : public engine::Component {};

class ObservableValueTest : public testing_support::CoreFixture {
 protected:
  std::vector<std::string> calls;
  // A subscriber that records "<name>=<value>".
  ObservableValue<int>::Handler Record(const std::string& name) {
    // The name is captured by copy because the parameter may refer to a temporary, as in
    // Record("a"), that is gone before the handler runs.
    return [this, name](const int& value) { calls.push_back(name + "=" + std::to_string(value)); };
  }
};

TEST_F(ObservableValueTest, EveryAssignmentReachesEverySubscriberInOrder) {
  ObservableValue<int> gold{"PlayerGold", 7};
  gold.Subscribe(Record("a"));
  gold.SubscribeFuture(Record("b"));
  gold.Subscribe(Record("c"));
  EXPECT_EQ(calls, (std::vector<std::string>{"a=7", "c=7"}))
      << "the current value at once, future-only waits";

  calls.clear();
  gold.Set(9);
  gold = 9;  // equal to the held value: still stored and announced
  EXPECT_EQ(gold.Value(), 9);
  // Two assignments of 9 to three subscribers give six calls; skipping the equal one would leave
  // three.
  EXPECT_EQ(calls, (std::vector<std::string>{"a=9", "b=9", "c=9", "a=9", "b=9", "c=9"}));
}

TEST_F(ObservableValueTest, ASubscriberThatThrowsIsReportedAndKept) {
  ObservableValue<int> gems{"PlayerGems"};
  int failures = 0;
  gems.SubscribeFuture([&](const int&) {
    // Counted before the throw, so the count shows that the handler was entered.
    ++failures;
    throw std::runtime_error("redraw failed");
  });
  gems.SubscribeFuture(Record("after"));

  gems.Set(1);
  gems.Set(2);
  EXPECT_EQ(failures, 2) << "still subscribed after throwing";
  EXPECT_EQ(calls, (std::vector<std::string>{"after=1", "after=2"})) << "the others still run";
  const auto errors = Log().Texts(engine::LogChannel::Error);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("\"PlayerGems\""), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("redraw failed"), std::string::npos) << errors[0];
}

TEST_F(ObservableValueTest, AComponentsSubscriptionEndsWhenItIsDestroyed) {
  ObservableValue<int> chests{"ChestGold"};
  auto* screen = engine::SceneObject::Create("Counter");
  auto* counter = screen->AddComponent<Owner>();
  const engine::Ref<Owner> counterRef(counter);
  auto* other = engine::SceneObject::Create("Badge")->AddComponent<Owner>();
  chests.Subscribe(counter, Record("counter"));
  // The owner here is the object's Transform, not the Owner component, so any component can carry
  // a subscription.
  chests.SubscribeFuture(&other->GetSceneObject().GetTransform(), Record("badge"));
  chests.SubscribeFuture(Record("saver"));
  EXPECT_EQ(chests.SubscriberCount(), 3u);

  engine::Destroy(counter);                   // the component alone
  engine::Destroy(&other->GetSceneObject());  // a whole object with the subscribing component
  chests.Set(1);  // both are removed at the end of the frame: until then they still take part
  RunFrame();
  chests.Set(2);
  // counter=0 comes from Subscribe itself, the three calls with 1 from the assignment before the
  // frame ended, and saver=2 from the only subscription left.
  EXPECT_EQ(calls, (std::vector<std::string>{"counter=0", "counter=1", "badge=1", "saver=1", "saver=2"}));
  EXPECT_EQ(chests.SubscriberCount(), 1u);

  // A component that is already gone subscribes nothing.
  chests.Subscribe(counterRef, Record("late"));
  chests.Subscribe(engine::Ref<engine::Component>(), Record("null"));
  EXPECT_EQ(chests.SubscriberCount(), 1u);
  // Still the five calls from above: a refused Subscribe does not deliver the current value
  // either.
  EXPECT_EQ(calls.size(), 5u);
}

TEST_F(ObservableValueTest, UnsubscribingByHand) {
  ObservableValue<int> value{"ChestNormal"};
  const auto id = value.SubscribeFuture(Record("a"));
  value.SubscribeFuture(Record("b"));
  EXPECT_TRUE(value.Unsubscribe(id));
  EXPECT_FALSE(value.Unsubscribe(id)) << "already ended";
  EXPECT_FALSE(value.Unsubscribe(12345));
  value.Set(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"b=3"}));
}

TEST_F(ObservableValueTest, SubscriptionsMadeOrEndedDuringANotification) {
  ObservableValue<int> value{"PlayerCurrentHero"};
  // Declared before the handler and captured by reference, since the real ids are known only after
  // each SubscribeFuture returns.
  ObservableValue<int>::SubscriptionId self = 0, later = 0;
  bool once = true;
  value.SubscribeFuture(Record("first"));
  self = value.SubscribeFuture([&](const int& v) {
    calls.push_back("self=" + std::to_string(v));
    value.Unsubscribe(self);   // ends itself
    value.Unsubscribe(later);  // and one that has not been called yet
    if (once) {
      once = false;
      value.Subscribe(Record("added"));  // gets the current value at once, not this assignment again
    }
  });
  later = value.SubscribeFuture(Record("later"));
  value.SubscribeFuture(Record("last"));

  value.Set(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first=1", "self=1", "added=1", "last=1"}));
  calls.clear();
  value.Set(2);
  // The subscriber added during the first assignment now takes its turn at the end, after "last".
  EXPECT_EQ(calls, (std::vector<std::string>{"first=2", "last=2", "added=2"}));
  EXPECT_EQ(value.SubscriberCount(), 3u);
}

TEST_F(ObservableValueTest, ListsAreStoredAsAssigned) {
  ObservableValue<std::vector<int>> owned{"PlayerHeroes"};
  std::vector<std::vector<int>> seen;
  owned.Subscribe([&](const std::vector<int>& v) { seen.push_back(v); });
  owned.Set({0, 3});
  EXPECT_EQ(owned.Value(), (std::vector<int>{0, 3}));
  EXPECT_EQ(seen, (std::vector<std::vector<int>>{{}, {0, 3}})) << "a list starts empty";
}

}  // namespace
