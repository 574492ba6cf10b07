/*
 * Checks a two-faced toggle: OnOff activates one object and deactivates the other, whatever state
 * they were in before, and still switches the remaining face when one is missing.
 */
#include "core/ui/vexa_on_off_ui.h"

#include <gtest/gtest.h>

#include "support/core_fixture.h"

namespace {

using Vexa::VexaCore::Scripts::VexaUi::VexaOnOffUi;

class OnOffUiTest : public testing_support::CoreFixture {
 protected:
  OnOffUiTest() {
    on = engine::SceneObject::Create("On");
    off = engine::SceneObject::Create("Off");
    toggle = engine::SceneObject::Create("Toggle")->AddComponent<VexaOnOffUi>();
    toggle->on = on;
    toggle->off = off;
  }
  engine::SceneObject* on = nullptr;
  engine::SceneObject* off = nullptr;
  VexaOnOffUi* toggle = nullptr;
};

TEST_F(OnOffUiTest, ExactlyOneFaceIsActiveWhateverCameBefore) {
  for (bool start : {true, false}) {
    for (bool isOn : {true, false, false, true}) {
      // Both faces are forced into the same state before each call, so a call that changed only
      // one of them would be caught for one of the two start values.
      on->SetActive(start);
      off->SetActive(start);
      toggle->OnOff(isOn);
      EXPECT_EQ(on->ActiveSelf(), isOn);
      EXPECT_EQ(off->ActiveSelf(), !isOn);
    }
  }
}

TEST_F(OnOffUiTest, AMissingFaceIsSkipped) {
  toggle->on = nullptr;
  toggle->OnOff(true);
  EXPECT_FALSE(off->ActiveSelf());
  toggle->OnOff(false);
  EXPECT_TRUE(off->ActiveSelf());
}

}  // namespace
