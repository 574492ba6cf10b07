// The enemies struck down go straight to the analytics service when the application pauses.
#include <gtest/gtest.h>

#include "engine/platform/mobile/analytics_service.h"
#include "engine/platform/recording/recording_analytics_backend.h"
#include "game/flow/qo_remote_config.h"
#include "support/core_fixture.h"

namespace {

// Checks what QoRemoteConfig reports on a pause, once through the engine's pause switch with a
// recording backend, and once by a direct call with no analytics service present.
class RemoteConfig : public testing_support::CoreFixture {};

TEST_F(RemoteConfig, APauseSendsTheKillCountAsADesignEventAndAResumeSendsNothing) {
  // Installed before the service is initialised, so that its events end up in a list the test can
  // read.
  auto& backend = engine::RecordingAnalyticsBackend::Install();
  engine::SceneObject::Create("AnalyticsService")->AddComponent<engine::AnalyticsService>()->Initialize();
  engine::SceneObject::Create("Stats")->AddComponent<QO::Scripts::QoRemoteConfig>();
  Engine().SetPaused(true);
  Engine().SetPaused(false);
  // Counted after both calls, so one record covers the pause and the silent resume; a report on
  // resuming would make it two.
  ASSERT_EQ(backend.records.size(), 1u);
  EXPECT_EQ(backend.records[0].kind, engine::AnalyticsRecord::Kind::Design);
  EXPECT_EQ(backend.records[0].name, "Number of skeletons Killed");
  EXPECT_EQ(backend.records[0].value, 0.f) << "no inventory: nothing struck down";
}

TEST_F(RemoteConfig, WithoutAServiceItSaysSoOnce) {
  auto* config = engine::SceneObject::Create("Stats")->AddComponent<QO::Scripts::QoRemoteConfig>();
  config->OnApplicationPaused();
  EXPECT_EQ(Log().Count(engine::LogChannel::Error), 1);
}

}  // namespace
