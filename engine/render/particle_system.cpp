/*
 * Runs a small world-space particle simulation on the CPU. OnUpdate feeds scaled frame time to
 * Simulate, which ages and moves the living first and then, while playing, turns the emission rate
 * into Spawn calls. Live particles fill the front of one array, and count_ marks where they end,
 * so birth and death only move that mark. ColorAt and SizeAt derive a particle's look from its age
 * and store nothing.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/engine.h"
#include "engine/render/render_world.h"
#include "engine/scene/transform.h"

namespace engine {

// Calling this while already playing changes nothing; after a stop, the cycle and the fractional
// debt start from zero.
void ParticleSystem::Play() {
  if (!playing_) {
    cycleTime_ = 0.f;
    emitDebt_ = 0.f;
  }
  playing_ = true;
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  if (clear) count_ = 0;
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) Spawn();
}

// A state of zero would stay zero for ever, so OnEnable seeds with the lowest bit set. The top 24
// bits fit a float exactly, giving 0 up to but not including 1.
float ParticleSystem::Random01() {
  // xorshift32: cheap, deterministic, private to the effect.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

// At the cap the request is dropped, not queued. The square root on the spread keeps directions
// from crowding round the axis.
void ParticleSystem::Spawn() {
  int cap = std::max(0, maxParticles);
  if (count_ >= cap) return;
  if (particles_.size() < static_cast<std::size_t>(cap)) particles_.resize(static_cast<std::size_t>(cap));
  const Transform& t = GetTransform();
  // A direction inside the cone around forward.
  float spread = glm::radians(coneAngle) * std::sqrt(Random01());
  float around = glm::two_pi<float>() * Random01();
  glm::vec3 local{std::sin(spread) * std::cos(around), std::sin(spread) * std::sin(around), std::cos(spread)};
  Particle& p = particles_[static_cast<std::size_t>(count_++)];
  p.position = t.Position();
  p.velocity = t.Rotation() * local * startSpeed;
  p.age = 0.f;
  p.lifetime = std::max(0.001f, startLifetime);
}

void ParticleSystem::Simulate(float seconds) {
  if (seconds <= 0.f) return;
  // Age and move the living; the dead swap with the last.
  for (int i = 0; i < count_;) {
    Particle& p = particles_[static_cast<std::size_t>(i)];
    p.age += seconds;
    if (p.age >= p.lifetime) {
      // The index stays put, so the particle moved into this slot is still aged in this step.
      p = particles_[static_cast<std::size_t>(--count_)];
      continue;
    }
    p.velocity.y -= gravity * seconds;
    p.position += p.velocity * seconds;
    ++i;
  }
  if (!playing_) return;
  // At 10 per second, a step of 0.25 s owes 2.5: two spawn now and 0.5 carries over.
  emitDebt_ += std::max(0.f, rateOverTime) * seconds;
  while (emitDebt_ >= 1.f) {
    Spawn();
    emitDebt_ -= 1.f;
  }
  cycleTime_ += seconds;
  if (cycleTime_ >= duration) {
    if (loop)
      cycleTime_ = std::fmod(cycleTime_, std::max(duration, 0.001f));
    else
      playing_ = false;
  }
}

Color ParticleSystem::ColorAt(const Particle& p) const {
  float t = std::clamp(p.age / p.lifetime, 0.f, 1.f);
  return {startColor.r + (endColor.r - startColor.r) * t, startColor.g + (endColor.g - startColor.g) * t,
          startColor.b + (endColor.b - startColor.b) * t, startColor.a + (endColor.a - startColor.a) * t};
}

float ParticleSystem::SizeAt(const Particle& p) const {
  float t = std::clamp(p.age / p.lifetime, 0.f, 1.f);
  // endSize is a factor: 0.3 with endSize 0.5 gives 0.225 at half life.
  return startSize * (1.f + (endSize - 1.f) * t);
}

void ParticleSystem::OnEnable() {
  RenderWorld::Add(this);
  if (rng_ == 0) rng_ = static_cast<std::uint32_t>(GetSceneObject().Id() * 2654435761u) | 1u;
  if (!awoken_) {
    awoken_ = true;
    if (playOnAwake) Play();
  }
}

void ParticleSystem::OnDisable() {
  RenderWorld::Remove(this);
}

void ParticleSystem::OnUpdate() {
  Simulate(Time::deltaTime() * std::max(0.f, simulationSpeed));
}

}  // namespace engine
