/*
 * Pins down when reading a singleton creates an object, when it finds an existing one and when it
 * gives null. Each service type has its own remembered reference and its own count of instances,
 * and the tests drive both by adding, disabling and destroying components. Destruction is checked
 * after a further frame has run. The last test covers the common root object, which is initialized
 * before a service is placed under it.
 */
#include "core/singletons/vexa_singleton.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "support/core_fixture.h"

namespace singleton_test_tools {
// Sits in a named namespace so that a test can spell out the full object name, in which a dot
// stands where C++ writes two colons.
class NamedService : public VexaSingleton<NamedService> {};
}  // namespace singleton_test_tools

namespace {

class SampleService : public VexaSingleton<SampleService> {
 public:
  int instantiatedCalls = 0;

 protected:
  void Instantiated() override {
    ++instantiatedCalls;
    // The override replaces the base version, so the base step runs only because it is called
    // here. Inside the class the bare template name means VexaSingleton<SampleService>.
    VexaSingleton::Instantiated();
  }
};

class SingletonTest : public testing_support::CoreFixture {};

TEST_F(SingletonTest, FirstReadCreatesOneObjectNamedAfterTheTypeAtTheTopOfTheActiveScene) {
  SampleService* first = SampleService::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetSceneObject().Name(), engine::TypeName<SampleService>());
  EXPECT_EQ(first->GetTransform().Parent(), nullptr);
  EXPECT_EQ(first->GetSceneObject().GetScene(), engine::Scenes::GetActive());
  EXPECT_EQ(first->instantiatedCalls, 1);
  EXPECT_EQ(SampleService::Instance(), first);
  EXPECT_EQ(engine::FindObjectsOfType<SampleService>().size(), 1u);
  EXPECT_TRUE(SampleService::HasInstance());

  // The result is dropped because the read itself creates the object that is looked up next.
  singleton_test_tools::NamedService::Instance();
  EXPECT_NE(engine::FindObjectByName("singleton_test_tools.NamedService"), nullptr);
}

TEST_F(SingletonTest, HasInstanceNeverCreates) {
  EXPECT_FALSE(SampleService::HasInstance());
  // True although this test has destroyed nothing: it tells that no live instance is remembered,
  // not that there once was one.
  EXPECT_TRUE(SampleService::InstanceIsDestroyed());
  EXPECT_EQ(engine::FindFirstObjectOfType<SampleService>(), nullptr);
}

TEST_F(SingletonTest, AfterTheOnlyInstanceIsDestroyedReadsWarnAndCreateNothing) {
  SampleService* service = SampleService::Instance();
  engine::Destroy(&service->GetSceneObject());
  RunFrame();
  // The count at 0 is what separates this case from the re-enabled one below, where 1 is left over
  // and a read creates a new object.
  EXPECT_EQ(SampleService::Count(), 0);
  // Cleared so that the comparison below sees exactly the one warning of the next read.
  Log().Clear();

  EXPECT_EQ(SampleService::Instance(), nullptr);
  EXPECT_EQ(Log().Texts(engine::LogChannel::Warning),
            std::vector<std::string>{"Приложение закрывается!" + engine::TypeName<SampleService>()});
  EXPECT_EQ(engine::FindFirstObjectOfType<SampleService>(), nullptr);
  EXPECT_FALSE(SampleService::HasInstance());

  // A newly enabled instance ends the shutdown state.
  auto* placed = engine::SceneObject::Create("placed")->AddComponent<SampleService>();
  // Asked before Instance() is read, so adding the component was enough to register it.
  EXPECT_TRUE(SampleService::HasInstance());
  EXPECT_EQ(SampleService::Instance(), placed);
}

TEST_F(SingletonTest, QuitHandlerEndsHasInstanceWhileTheObjectStillExists) {
  SampleService* service = SampleService::Instance();
  engine::Ref<SampleService> ref = service;
  Engine().Shutdown();  // quit handlers run first
  EXPECT_FALSE(SampleService::HasInstance());
}

TEST_F(SingletonTest, TwoPlacedInstancesFirstIsRememberedAndFoundAgainAfterTheSecondGoes) {
  auto* first = engine::SceneObject::Create("first")->AddComponent<SampleService>();
  auto* second = engine::SceneObject::Create("second")->AddComponent<SampleService>();
  EXPECT_EQ(SampleService::Instance(), first);
  EXPECT_FALSE(second->IsDestroyed()) << "a second instance is neither destroyed nor remembered";

  engine::Destroy(&second->GetSceneObject());
  RunFrame();
  EXPECT_TRUE(SampleService::InstanceIsDestroyed()) << "any instance's destruction clears the reference";
  // False although the first instance is still alive: this call does not search, so it stays false
  // until a read of Instance() finds the object again.
  EXPECT_TRUE(SampleService::HasInstance() == false);
  EXPECT_EQ(SampleService::Instance(), first) << "found again by search; no warning, count is 1";
  EXPECT_EQ(SampleService::Count(), 1);
  EXPECT_EQ(engine::FindObjectsOfType<SampleService>().size(), 1u);
}

TEST_F(SingletonTest, ReEnabledInstanceIsCountedTwiceSoItsDestructionKeepsTheFlagClear) {
  auto* service = engine::SceneObject::Create("s")->AddComponent<SampleService>();
  service->SetEnabled(false);
  service->SetEnabled(true);
  // Each enabling adds one and disabling takes nothing away: 1 when added, still 1 when disabled,
  // 2 when enabled again. The destruction below takes off one and leaves 1, with no object alive.
  EXPECT_EQ(SampleService::Count(), 2);
  engine::Destroy(&service->GetSceneObject());
  RunFrame();
  EXPECT_EQ(SampleService::Count(), 1);
  Log().Clear();
  // Not shutting down: the read searches and, finding nothing, creates a new one.
  EXPECT_NE(SampleService::Instance(), nullptr);
  EXPECT_EQ(Log().Count(engine::LogChannel::Warning), 0);
}

TEST_F(SingletonTest, InstantiateUnderTheRootAndNotAgainWhenAlive) {
  VexaRootForSingletons::Initialize();
  ASSERT_TRUE(VexaRootForSingletons::Instance);
  EXPECT_EQ(VexaRootForSingletons::Instance->GetSceneObject().Name(), "[Vexa] Singletons");

  SampleService::Instantiate(true);
  SampleService* service = SampleService::Instance();
  EXPECT_EQ(service->GetTransform().Parent(), VexaRootForSingletons::Instance.Get());

  // Moved out from under the root so that a second Instantiate that placed the service again would
  // show.
  service->GetTransform().SetParent(nullptr);
  SampleService::Instantiate(true);
  EXPECT_EQ(service->GetTransform().Parent(), nullptr) << "an existing instance is left as it is";
  // Two calls to Instantiate, but the hook ran for the first one only.
  EXPECT_EQ(service->instantiatedCalls, 1);

  auto* root = &VexaRootForSingletons::Instance->GetSceneObject();
  VexaRootForSingletons::Initialize();
  EXPECT_EQ(&VexaRootForSingletons::Instance->GetSceneObject(), root) << "the root is made once";
}

}  // namespace
