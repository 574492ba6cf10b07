#pragma once
// The richer prototype hero: runs while dragged (see prototype_runner.h), strikes enemies down for
// the inventory's kill counters, and throws its bag at the finish. Its material shows the kill
// streak (KoInventoryAndStatsManager::skeletonsKilledComboSequence), set every frame:
//
//   streak 0-4    white
//   streak 5-10   lerp(white, green, 2 x frame time)
//   streak 11-15  lerp(blue, green, 2 x frame time)
//   streak 16+    lerp(red, white, 2 x frame time)
//   negative      left as it is
//
// (Each band is a fixed blend of its two colours by the frame time, so at 60 frames a second the
// colour sits close to the band's first colour.)
//
// Contacts: "Enemy" removes the enemy with a blast, counts the kill and the streak, plays the hit
// effect and sound and punches ("Blow"); "Barriere" writes "Barrier", removes the barrier with a
// blast and punches unless already punching; "Kill" stops the hero and shows its loss panel.
// Trigger entries as in prototype_runner.h.
#include <memory>

#include "core/singletons/vexa_singleton.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/render/color.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "game/prototype/prototype_runner.h"

class QoVorrinCharacterController : public VexaSingleton<QoVorrinCharacterController>,
                                    public proto_runner::RunnerCore {
 public:
  // Shared by every instance of this class: `stop` at start, `playing` after gameStart().
  static inline gameState state = gameState::stop;

  std::shared_ptr<engine::Material> mat;               // tinted by the kill streak
  std::shared_ptr<engine::AudioClip> swordWoosh;       // kept for the designer; not played
  engine::Ref<engine::AudioSource> audioSource;        // played on each enemy struck down
  engine::Ref<engine::ParticleSystem> particleSystem;  // played on each enemy struck down

  // The colour for kill streak `streak` after a frame of `frameSeconds`; `current` when negative.
  static engine::Color StreakTint(int streak, float frameSeconds, engine::Color current);

  void changeSpped(float value) { ChangeSpeed(*this, value); }
  void resetSpeed() { ResetSpeed(); }
  void boxCollider() { BoxColliderOff(*this); }

 protected:
  void OnStart() override;  // calls the base version
  void OnUpdate() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider& other) override;
};
