// Speed lines: streaks around the view at boost speed only, none at the base or combo speeds.
#include <set>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "game/gameplay/ko_player_move.h"
#include "game/gameplay/ko_speed_lines.h"
#include "support/engine_fixture.h"

namespace {

class KoSpeedLinesTest : public testing_support::EngineFixture {};

// Counts by object name and does not look at whether a renderer is enabled, so a count of 0 after
// a boost needs the hidden streaks to drop out of the search.
int StreaksDrawn() {
  int drawn = 0;
  for (auto* r : engine::FindObjectsOfType<engine::MeshRenderer>())
    if (r->GetSceneObject().Name() == "SpeedLine") ++drawn;
  return drawn;
}

TEST_F(KoSpeedLinesTest, ShowOnlyAtBoostSpeedAndRushPastWhileShown) {
  auto* camera = engine::SceneObject::Create("FollowCamera");
  auto* mover = engine::SceneObject::Create("Mover")->AddComponent<KoPlayerMove>();
  auto* lines = camera->AddComponent<KoSpeedLines>();
  lines->mover = mover;
  RunFrame();
  EXPECT_FALSE(lines->Showing());
  EXPECT_EQ(StreaksDrawn(), 0) << "nothing is drawn before the first boost";

  // The cases share one mover and run in order, so the closing 20 checks that streaks already
  // shown go away again. Between them, 32 and 100 bracket the switching speed.
  struct Case {
    float speed;
    bool showing;
  };
  // Standing, base speed, the top combo speed, a boost, and back to the base speed.
  for (const Case& c :
       {Case{0.f, false}, Case{20.f, false}, Case{32.f, false}, Case{100.f, true}, Case{20.f, false}}) {
    SCOPED_TRACE(c.speed);
    mover->speed = c.speed;
    // A single frame must be enough to switch the streaks on or off.
    RunFrame();
    EXPECT_EQ(lines->Showing(), c.showing);
    EXPECT_EQ(StreaksDrawn() > 0, c.showing);
  }

  // The last case left the speed at 20 with nothing drawn, so a boost is needed again before a
  // streak can be looked up.
  mover->speed = 100.f;
  RunFrame();
  engine::SceneObject* streak = engine::FindObjectByName("SpeedLine");
  ASSERT_NE(streak, nullptr);
  const float before = streak->GetTransform().LocalPosition().z;
  RunFrame();
  EXPECT_NE(streak->GetTransform().LocalPosition().z, before) << "they move past the camera";
  // Collects material addresses, so two equal copies would count as two looks and fail the check
  // for one batch.
  std::set<const engine::Material*> looks;
  for (auto* r : engine::FindObjectsOfType<engine::MeshRenderer>()) {
    if (r->GetSceneObject().Name() != "SpeedLine") continue;
    looks.insert(r->SharedMaterial().get());
    EXPECT_FALSE(r->castShadows);
  }
  EXPECT_EQ(looks.size(), 1u) << "one batch";
  EXPECT_TRUE((*looks.begin())->unlit);
  EXPECT_GT((*looks.begin())->BaseColor().a, 0.f);
  EXPECT_LT((*looks.begin())->BaseColor().a, 1.f);
}

}  // namespace
