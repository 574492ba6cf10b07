/*
 * Runs a particle effect on the harness's simulated time and checks how many particles live at
 * each point. Emission follows rate times speed, up to the cap; colour and size follow a
 * particle's age.
 */
#include "engine/render/particle_system.h"

#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace {

class ParticleSystemTest : public testing_support::EngineFixture {
 protected:
  engine::ParticleSystem* Make() {
    auto* ps = engine::SceneObject::Create("Effect")->AddComponent<engine::ParticleSystem>();
    ps->rateOverTime = 10.f;
    ps->startLifetime = 10.f;
    return ps;
  }
};

TEST_F(ParticleSystemTest, EmitsAtItsRateScaledBySimulationSpeedAndStops) {
  auto* ps = Make();
  EXPECT_TRUE(ps->IsPlaying());  // plays on awake
  RunSeconds(1.0);
  EXPECT_NEAR(ps->ParticleCount(), 10, 1);
  ps->simulationSpeed = 2.f;
  RunSeconds(1.0);
  // Ten from the first second plus 10 x 2 from the second; none has reached its lifetime of 10.
  EXPECT_NEAR(ps->ParticleCount(), 30, 1);
  ps->Stop();
  EXPECT_FALSE(ps->IsPlaying());
  int left = ps->ParticleCount();
  RunSeconds(0.5);
  EXPECT_EQ(ps->ParticleCount(), left);  // no more emitted; the living run out
  EXPECT_TRUE(ps->IsAlive());
  // Passing true also removes the living particles.
  ps->Stop(true);
  EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, ParticlesDieAtTheirLifetimeAndNeverExceedTheCap) {
  auto* ps = Make();
  ps->startLifetime = 0.5f;
  ps->maxParticles = 3;
  ps->rateOverTime = 100.f;
  RunSeconds(0.3);
  // Uncapped, 0.3 s at 100 a second would give about 30.
  EXPECT_EQ(ps->ParticleCount(), 3);
  ps->Stop();
  RunSeconds(0.6);
  EXPECT_EQ(ps->ParticleCount(), 0);
  // Colour and size run from start to end over the life.
  ps->startColor = {1, 0, 0, 1};
  ps->endColor = {0, 0, 1, 0};
  // Halfway through its life, at 0.25 of 0.5 s, so both colours count equally.
  engine::ParticleSystem::Particle p{{}, {}, 0.25f, 0.5f};
  EXPECT_FLOAT_EQ(ps->ColorAt(p).r, 0.5f);
  EXPECT_FLOAT_EQ(ps->ColorAt(p).a, 0.5f);
  EXPECT_FLOAT_EQ(ps->SizeAt(p), ps->startSize * 0.75f);
}

}  // namespace
