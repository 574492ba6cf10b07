#pragma once
// A particle effect: camera-facing round billboards emitted from the object's position in a cone
// around its forward axis, coloured and sized over their lifetime. The game drives it with Play,
// Stop, the emission rate over time and the simulation speed.
//
// Particles live in world space, so a moving emitter leaves a trail. The effect draws its own
// random numbers (seeded from the object), so it never disturbs the game's shared generator.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/color.h"
#include "engine/scene/component.h"

namespace engine {

class ParticleSystem : public Component {
 public:
  struct Particle {
    glm::vec3 position;
    glm::vec3 velocity;  // units per second
    float age;           // seconds since birth
    float lifetime;      // seconds
  };

  // Main settings.
  float duration = 5.f;       // seconds of one emission cycle
  bool loop = true;           // start a new cycle at the end of each
  bool playOnAwake = true;    // play when first enabled
  float startLifetime = 1.f;  // seconds
  float startSpeed = 3.f;     // units per second
  float startSize = 0.3f;     // units across
  Color startColor{1.f, 1.f, 1.f, 1.f};
  float gravity = 0.f;          // units per second squared, pulling down
  float coneAngle = 20.f;       // degrees either side of the forward axis
  int maxParticles = 500;       // alive at once
  float simulationSpeed = 1.f;  // 2 runs twice as fast
  // Emission.
  float rateOverTime = 10.f;  // particles per second
  // Over the lifetime the colour goes from startColor to endColor and the size from startSize to
  // startSize * endSize.
  Color endColor{1.f, 1.f, 1.f, 0.f};
  float endSize = 0.5f;

  void Play();
  // Stops emitting; with clear the live particles go too, otherwise they run out.
  void Stop(bool clear = false);
  bool IsPlaying() const { return playing_; }
  // Particles alive now, emitted or not.
  bool IsAlive() const { return count_ > 0 || playing_; }
  void Clear() { count_ = 0; }
  // Emits `count` particles at once.
  void Emit(int count);
  // Advances by `seconds` of effect time (already multiplied by the simulation speed).
  void Simulate(float seconds);

  int ParticleCount() const { return count_; }
  const Particle& GetParticle(int i) const { return particles_[static_cast<std::size_t>(i)]; }
  Color ColorAt(const Particle& p) const;
  float SizeAt(const Particle& p) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  float Random01();
  void Spawn();

  std::vector<Particle> particles_;  // the first count_ are alive
  int count_ = 0;
  bool playing_ = false;
  bool awoken_ = false;
  float cycleTime_ = 0.f;  // seconds into the current cycle
  float emitDebt_ = 0.f;   // particles owed by the rate, fractional
  std::uint32_t rng_ = 0;
};

}  // namespace engine
