// VexaDestroyOnStart and VexaDisableOnStart: helpers that act on their own object once it runs.
#include <gtest/gtest.h>

#include "core/utilities/vexa_destroy_on_start.h"
#include "core/utilities/vexa_disable_on_start.h"
#include "engine/engine.h"
#include "support/core_fixture.h"

namespace {

using Vexa::VexaCore::Scripts::VexaUtilities::VexaDestroyOnStart;
using Vexa::VexaCore::Scripts::VexaUtilities::VexaDisableOnStart;

class OnStartHelpersTest : public testing_support::CoreFixture {};

TEST_F(OnStartHelpersTest, DestroyOnStartRemovesItsObjectWhenItFirstRuns) {
  auto* marker = engine::SceneObject::Create("EditorMarker");
  // The child is parented to the marker so the test can tell that the whole subtree goes, not just
  // the object carrying the helper.
  engine::SceneObject::Create("Child")->GetTransform().SetParent(&marker->GetTransform(), false);
  marker->AddComponent<VexaDestroyOnStart>();
  EXPECT_NE(engine::FindObjectByName("EditorMarker"), nullptr) << "it goes at the end of the frame";
  RunFrame();
  EXPECT_EQ(engine::FindObjectByName("EditorMarker"), nullptr);
  EXPECT_EQ(engine::FindObjectByName("Child"), nullptr);
}

TEST_F(OnStartHelpersTest, DestroyOnStartWaitsForItsObjectToBeActivated) {
  // Held as a Ref because it tests false once its object is destroyed, so the test can still ask
  // about the object afterwards. A plain pointer would dangle.
  engine::Ref<engine::SceneObject> marker = engine::SceneObject::Create("EditorMarker");
  // Deactivated before the helper is added, so the helper gets no chance to run in the two frames
  // that follow.
  marker->SetActive(false);
  marker->AddComponent<VexaDestroyOnStart>();
  RunFrames(2);
  EXPECT_TRUE(marker);
  marker->SetActive(true);
  RunFrame();
  EXPECT_FALSE(marker);

  // Disabled at creation, it acts when enabled later.
  engine::Ref<engine::SceneObject> other = engine::SceneObject::Create("Later");
  other->SetActive(false);
  auto* helper = other->AddComponent<VexaDestroyOnStart>();
  // Disabled while the object is still inactive. Activating the object then leaves the helper
  // asleep, which shows that both the object and the component must be on before it acts.
  helper->SetEnabled(false);
  other->SetActive(true);
  RunFrame();
  EXPECT_TRUE(other);
  helper->SetEnabled(true);
  RunFrame();
  EXPECT_FALSE(other);
}

TEST_F(OnStartHelpersTest, DisableOnStartDeactivatesItsObjectOnce) {
  auto* panel = engine::SceneObject::Create("HiddenUntilNeeded");
  auto* child = engine::SceneObject::Create("Child");
  child->GetTransform().SetParent(&panel->GetTransform(), false);
  panel->AddComponent<VexaDisableOnStart>();
  EXPECT_TRUE(panel->ActiveSelf()) << "created active, so its components get created";
  RunFrame();
  EXPECT_FALSE(panel->ActiveSelf());
  // The child was never deactivated itself. It is inactive because its parent is.
  EXPECT_FALSE(child->ActiveInHierarchy());
  panel->SetActive(true);  // shown later by whoever needs it: it stays shown
  // Two more frames would switch the panel off again if the helper acted per frame or on each
  // activation.
  RunFrames(2);
  EXPECT_TRUE(panel->ActiveSelf());
}

}  // namespace
