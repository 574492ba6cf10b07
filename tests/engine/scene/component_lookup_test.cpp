// Looking components up by type: exact types, bases, a second base of a component type, types
// the object does not have, and many types in turn (the per-type table of known types fills and
// wraps around) all give what a dynamic_cast of each component gives.
#include <gtest/gtest.h>

#include "engine/scene/scene_object.h"
#include "support/engine_fixture.h"

namespace {

class Shape : public engine::Component {};
class Round : public Shape {};
class Ball final : public Round {};
class Square : public Shape {};
// A type that is a component only through its first base.
class Listener {
 public:
  virtual ~Listener() = default;
  int heard = 0;
};
class Speaker : public Shape, public Listener {};

// Many distinct types, so that every table of known types sees more types than it has places.
template <int N>
class Numbered : public Shape {};

template <int... N>
void AddNumbered(engine::SceneObject& o, std::integer_sequence<int, N...>) {
  (o.AddComponent<Numbered<N>>(), ...);
}

// The definition: the first component, in order, that a dynamic_cast turns into a T.
template <class T>
T* ByDefinition(const engine::SceneObject& o) {
  for (const auto& c : o.Components())
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) return t;
  return nullptr;
}

template <class T>
std::vector<T*> AllByDefinition(const engine::SceneObject& o) {
  std::vector<T*> out;
  for (const auto& c : o.Components())
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
  return out;
}

template <class T>
void ExpectSameAsDefinition(const std::vector<engine::SceneObject*>& objects, const char* type) {
  for (const engine::SceneObject* o : objects) {
    EXPECT_EQ(o->GetComponent<T>(), ByDefinition<T>(*o)) << type << " on " << o->Name();
    EXPECT_EQ(o->GetComponents<T>(), AllByDefinition<T>(*o)) << type << " on " << o->Name();
  }
}

TEST(ComponentLookup, EveryTypeOnEveryObjectFindsWhatADynamicCastFinds) {
  testing_support::EngineHarness harness;
  auto* plain = engine::SceneObject::Create("Plain");
  auto* ball = engine::SceneObject::Create("Ball");
  ball->AddComponent<Ball>();
  auto* mixed = engine::SceneObject::Create("Mixed");
  mixed->AddComponent<Square>();
  mixed->AddComponent<Speaker>();
  mixed->AddComponent<Round>();
  auto* many = engine::SceneObject::Create("Many");
  AddNumbered(*many, std::make_integer_sequence<int, 40>{});
  many->AddComponent<Ball>();
  const std::vector<engine::SceneObject*> objects{plain, ball, mixed, many};
  // Twice over: the first pass learns the pairs of types, the second reads them back.
  for (int pass = 0; pass < 2; ++pass) {
    ExpectSameAsDefinition<engine::Component>(objects, "Component");
    ExpectSameAsDefinition<engine::Transform>(objects, "Transform");
    ExpectSameAsDefinition<Shape>(objects, "Shape");
    ExpectSameAsDefinition<Round>(objects, "Round");
    ExpectSameAsDefinition<Ball>(objects, "Ball");
    ExpectSameAsDefinition<Square>(objects, "Square");
    ExpectSameAsDefinition<Speaker>(objects, "Speaker");
    ExpectSameAsDefinition<Listener>(objects, "Listener");
    ExpectSameAsDefinition<Numbered<39>>(objects, "Numbered<39>");
  }
  // The second base is found at its own address inside the component.
  auto* speaker = mixed->GetComponent<Speaker>();
  ASSERT_NE(speaker, nullptr);
  EXPECT_EQ(mixed->GetComponent<Listener>(), static_cast<Listener*>(speaker));
  EXPECT_EQ(mixed->GetComponent<Shape>(), ByDefinition<Square>(*mixed));  // the first in order
  EXPECT_EQ(many->GetComponents<Shape>().size(), 41u);
  EXPECT_EQ(many->GetComponent<Round>(), many->GetComponent<Ball>());
}

TEST(ComponentLookup, ADestroyedComponentIsNotFoundAndTheNextOneIs) {
  testing_support::EngineHarness harness;
  auto* o = engine::SceneObject::Create("O");
  auto* first = o->AddComponent<Round>();
  auto* second = o->AddComponent<Round>();
  const auto before = o->ComponentsVersion();
  EXPECT_EQ(o->GetComponent<Round>(), first);
  engine::Destroy(first);
  harness.RunFrame();
  EXPECT_EQ(o->GetComponent<Round>(), second);
  EXPECT_EQ(o->GetComponent<Shape>(), second);
  EXPECT_NE(o->ComponentsVersion(), before);  // what keeps a lookup tells that it must look again
}

}  // namespace
