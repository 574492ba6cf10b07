/*
 * Checks that on a headless engine two impacts and a plain vibration are recorded in call order,
 * and that all three report the vibrate route.
 */
#include "engine/platform/application/haptics.h"

#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace {

TEST(HapticsTest, HeadlessRequestsFallBackToVibrationAndAreRecorded) {
  testing_support::EngineHarness harness;
  // The history is static, so requests made earlier would spoil the count of three.
  engine::Haptics::ClearHistory();
  engine::Haptics::Impact(engine::HapticImpact::Light);
  engine::Haptics::Impact(engine::HapticImpact::Heavy, false);
  engine::Haptics::Vibrate();
  const auto& h = engine::Haptics::History();
  ASSERT_EQ(h.size(), 3u);
  EXPECT_EQ(h[0].kind, "light");
  EXPECT_EQ(h[1].kind, "heavy");
  EXPECT_EQ(h[2].kind, "vibrate");
  for (const auto& r : h) EXPECT_EQ(r.via, "vibrate");
}

}  // namespace
