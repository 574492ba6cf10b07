#include "content/player/player_template.h"

#include <memory>
#include <string>

#include "content/player/box_figure.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/camera/camera_noise.h"
#include "engine/camera/virtual_camera.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/scene/transform.h"
#include "game/gameplay/ko_player_collisions_controller.h"
#include "game/gameplay/ko_player_collisions_enemy_controller.h"
#include "game/gameplay/ko_player_controller.h"
#include "game/gameplay/ko_player_move.h"
#include "game/gameplay/ko_player_respawn_cleaner_collider.h"
#include "game/gameplay/ko_player_touch_move.h"
#include "game/gameplay/ko_speed_lines.h"
#include "game/gameplay/ko_speed_view.h"
#include "game/gameplay/qo_stat_collider_logic.h"

namespace content {

namespace {

// Seconds of game time in which the follow camera makes up two thirds of a turn of the hero: its
// place comes round slowly, its aim faster, so in a corner it looks into the new straight first.
constexpr float kFollowCameraHeadingDamping = 0.25f;
constexpr float kFollowCameraAimDamping = 0.1f;

engine::SceneObject* Child(const char* name, engine::Transform& parent,
                           glm::vec3 localPosition = glm::vec3(0.f)) {
  auto* o = engine::SceneObject::Create(name);
  o->GetTransform().SetParent(&parent, false);
  o->GetTransform().SetLocalPosition(localPosition);
  return o;
}

// The first of the named clips that the clip library has.
std::shared_ptr<engine::AudioClip> Clip(const char* name, const char* fallback) {
  if (auto clip = engine::AudioClip::Find(name)) return clip;
  return engine::AudioClip::Find(fallback);
}

// The hero when the current hero has no model template: the knight's figure.
std::shared_ptr<const engine::Template> BoxHeroTemplate() {
  static const auto t = std::make_shared<engine::Template>("HeroBoxFigure", [](engine::SceneObject& root) {
    BuildHeroFigure(root.GetTransform(), 0);  // with its animator
  });
  return t;
}

// The trail: a stream of pale dust behind the running hero's feet. The strikes switch it between
// thin (10 a second at normal speed) and thick (20 a second, twice as fast) at a combo of seven.
engine::ParticleSystem* BuildTrail(engine::Transform& parent) {
  auto* o = Child("MoveTrail", parent, {0.f, 0.25f, -0.4f});
  o->GetTransform().SetLocalEulerAngles({0.f, 180.f, 0.f});  // emits backwards
  auto* ps = o->AddComponent<engine::ParticleSystem>();
  ps->rateOverTime = 10.f;
  ps->startLifetime = 0.8f;
  ps->startSpeed = 1.5f;
  ps->startSize = 0.45f;
  ps->endSize = 1.8f;
  ps->coneAngle = 25.f;
  ps->startColor = {1.f, 0.93f, 0.75f, 0.7f};
  ps->endColor = {1.f, 0.85f, 0.6f, 0.f};
  o->SetActive(false);  // the controller shows it while the hero moves
  return ps;
}

// One combo row's flash at the strike: a burst of sparks in front of the hero, warmer and bigger
// as the combo grows.
engine::ParticleSystem* BuildComboEffect(engine::Transform& parent, int row) {
  auto* o = Child(("ComboEffect" + std::to_string(row)).c_str(), parent, {0.3f, 1.2f, 0.9f});
  auto* ps = o->AddComponent<engine::ParticleSystem>();
  const float grow = static_cast<float>(row);
  ps->playOnAwake = false;
  ps->loop = false;
  ps->duration = 0.12f;
  ps->rateOverTime = 120.f + 40.f * grow;
  ps->startLifetime = 0.35f;
  ps->startSpeed = 5.f + grow;
  ps->startSize = 0.25f + 0.05f * grow;
  ps->endSize = 0.2f;
  ps->coneAngle = 70.f;
  ps->gravity = 4.f;
  ps->startColor = {1.f, 1.f - 0.08f * grow, 0.6f - 0.08f * grow, 1.f};
  ps->endColor = {1.f, 0.5f, 0.1f, 0.f};
  return ps;
}

// The shield: a bubble around the hero and a soft shimmer, shown while the shield lasts.
engine::ParticleSystem* BuildShield(engine::Transform& parent) {
  auto* o = Child("ShieldEffect", parent);
  auto* ps = o->AddComponent<engine::ParticleSystem>();
  ps->playOnAwake = false;
  ps->rateOverTime = 25.f;
  ps->startLifetime = 0.6f;
  ps->startSpeed = 1.2f;
  ps->startSize = 0.25f;
  ps->coneAngle = 180.f;
  ps->startColor = {0.55f, 0.85f, 1.f, 0.8f};
  ps->endColor = {0.55f, 0.85f, 1.f, 0.f};
  o->GetTransform().SetLocalPosition({0.f, 1.f, 0.f});
  if (auto bubble = engine::Resources::Load<engine::Template>("ShieldBubble")) {
    engine::SceneObject* b = engine::Instantiate(*bubble, &o->GetTransform(), false);
    b->GetTransform().SetLocalPosition({0.f, -1.f, 0.f});  // the bubble's centre is 1 above its origin
  }
  o->SetActive(false);
  return ps;
}

// PlayerWithCamera                 KoPlayerController
//   PlayerMove                     KoPlayerMove, kinematic rigid body, a small trigger on the
//                                  centre line that meets the corner triggers
//     PlayerTouch                  KoPlayerTouchMove: steered sideways (local x)
//       PlayerBody                 KoPlayerCollisionsController, tag "Player", capsule trigger
//                                  1 wide, 2 tall; the hero model is made here at start
//         ShieldEffect             the bubble, shown while shielded
//       EnemyController            KoPlayerCollisionsEnemyController: solid capsule, early
//                                  trigger box reaching 3 units ahead
//       MoveTrail, ComboEffect0-6  the trail and the seven strike flashes
//       FollowCameraTarget         7 units ahead: where the follow camera looks
//     LeftStopZone, RightStopZone  the track's edges at local x -4 and +4
//     RespawnCleaner               8 x 4 x 6 trigger, inactive but for two steps after a spawn
//     MissedEnemyCounter           QoStatColliderLogic: a trigger 12 wide just behind the hero
//     IdleCameraLight              point light in front of the hero, on with the idle view
//   FollowCamera                   behind and above the steered hero, noise for the hit shake
//   IdleCamera                     in front, facing the hero
//   DeathCamera                    high in front, looking down at a fallen hero
void BuildPlayerWithCamera(engine::SceneObject& root) {
  auto* controller = root.AddComponent<KoPlayerController>();
  controller->fallbackHeroPrefab = BoxHeroTemplate();

  auto* moveObject = Child("PlayerMove", root.GetTransform());
  auto* move = moveObject->AddComponent<KoPlayerMove>();
  move->rotateAroundAxis = {0.f, 1.f, 0.f};  // right turns
  auto* body = moveObject->AddComponent<engine::RigidBody>();
  body->SetKinematic(true);
  body->SetUseGravity(false);
  auto* sensor = moveObject->AddComponent<engine::SphereCollider>();
  sensor->SetTrigger(true);
  sensor->SetRadius(0.1f);
  sensor->SetCenter({0.f, 1.f, 0.f});

  auto* touchObject = Child("PlayerTouch", moveObject->GetTransform());
  auto* touch = touchObject->AddComponent<KoPlayerTouchMove>();
  touch->speedLeftRight = 5;  // a drag of about an inch and a half crosses the track
  auto* left = Child("LeftStopZone", moveObject->GetTransform(), {-4.f, 0.f, 0.f});
  auto* right = Child("RightStopZone", moveObject->GetTransform(), {4.f, 0.f, 0.f});

  auto* heroBody = Child("PlayerBody", touchObject->GetTransform());
  heroBody->SetTag("Player");
  auto* collisions = heroBody->AddComponent<KoPlayerCollisionsController>();
  auto* capsule = heroBody->AddComponent<engine::CapsuleCollider>();
  capsule->SetTrigger(true);
  capsule->SetRadius(0.5f);
  capsule->SetHeight(2.f);
  capsule->SetCenter({0.f, 1.f, 0.f});
  collisions->shieldEffect = BuildShield(heroBody->GetTransform());

  auto* enemyObject = Child("EnemyController", touchObject->GetTransform());
  enemyObject->SetTag("Player");
  enemyObject->AddComponent<KoPlayerCollisionsEnemyController>();
  auto* solid = enemyObject->AddComponent<engine::CapsuleCollider>();
  solid->SetRadius(0.5f);
  solid->SetHeight(1.9f);
  solid->SetCenter({0.f, 1.05f, 0.f});  // clear of the ground, so it touches only what stands there
  auto* early = enemyObject->AddComponent<engine::BoxCollider>();
  early->SetTrigger(true);
  early->SetSize({1.2f, 1.8f, 3.f});
  early->SetCenter({0.f, 1.f, 1.5f});  // from the hero's centre to 3 units ahead

  auto sound = [heroBody](const char* name, const char* fallback) {
    auto* source = heroBody->AddComponent<engine::AudioSource>();
    source->clip = Clip(name, fallback);
    return source;
  };
  controller->heroAudioSource = sound("Strike", "hit");
  collisions->pickupSound = sound("Pickup", "pickup");
  collisions->barrierHitSound = sound("BarrierHit", "break");
  collisions->winSound = sound("Win", "chest");
  controller->psMoveParticle = BuildTrail(touchObject->GetTransform());
  for (int row = 0; row < KoPlayerController::kComboEffects; ++row)
    controller->psSystem.push_back(BuildComboEffect(touchObject->GetTransform(), row));

  touch->leftStopZone = &left->GetTransform();
  touch->rightStopZone = &right->GetTransform();
  touch->playerCollider = capsule;

  auto* cleanerObject = Child("RespawnCleaner", moveObject->GetTransform());
  auto* cleaner = cleanerObject->AddComponent<KoPlayerRespawnCleanerCollider>();
  auto* cleanerBox = cleanerObject->AddComponent<engine::BoxCollider>();
  cleanerBox->SetTrigger(true);
  cleanerBox->SetSize({8.f, 4.f, 6.f});
  cleanerBox->SetCenter({0.f, 2.f, 1.f});
  cleanerObject->SetActive(false);
  controller->respawnCleanerCollider = cleaner;

  auto* statObject = Child("MissedEnemyCounter", moveObject->GetTransform(), {0.f, 0.f, -2.f});
  statObject->AddComponent<QoStatColliderLogic>();
  auto* statBox = statObject->AddComponent<engine::BoxCollider>();
  statBox->SetTrigger(true);
  statBox->SetSize({12.f, 4.f, 1.f});
  statBox->SetCenter({0.f, 2.f, 0.f});

  auto* lightObject = Child("IdleCameraLight", moveObject->GetTransform(), {0.f, 3.5f, 5.f});
  auto* light = lightObject->AddComponent<engine::Light>();
  light->type = engine::Light::Type::Point;
  light->color = {1.f, 0.92f, 0.8f, 1};
  light->intensity = 1.6f;
  light->range = 14.f;

  auto* followObject = Child("FollowCamera", root.GetTransform(), {0.f, 5.5f, -9.f});
  auto* follow = followObject->AddComponent<engine::VirtualCamera>();
  // It follows the steered part, so the hero stays in the middle of the narrow portrait view.
  follow->follow = &touchObject->GetTransform();
  follow->followOffset = {0.f, 5.5f, -9.f};
  // It looks at a point ahead of the hero along its heading, which turns with the track's corners
  // (a look-at offset is in world units, so an offset along +z would look sideways after a turn).
  auto* aheadObject = Child("FollowCameraTarget", touchObject->GetTransform(), {0.f, 0.5f, 7.f});
  follow->lookAt = &aheadObject->GetTransform();
  follow->lookAtOffset = {0.f, 0.f, 0.f};
  follow->fieldOfView = 58.f;
  // A corner turns the hero through 90 degrees in a fifth of a second; the camera comes round
  // behind it more slowly, aimed into the turn ahead of itself, so the new track and the hero
  // stay in view.
  follow->headingDamping = kFollowCameraHeadingDamping;
  follow->aimHeadingDamping = kFollowCameraAimDamping;
  // The view widens at combo and boost speeds.
  auto* speedView = followObject->AddComponent<KoSpeedView>();
  speedView->view = follow;
  speedView->mover = move;
  speedView->baseFieldOfView = follow->fieldOfView;
  followObject->AddComponent<KoSpeedLines>()->mover = move;  // and streaks rush past in a boost
  followObject->AddComponent<engine::CameraNoise>();
  follow->SetEnabled(false);  // the idle view comes first; the controller switches

  auto* idleObject = Child("IdleCamera", root.GetTransform(), {0.f, 2.8f, 7.f});
  auto* idle = idleObject->AddComponent<engine::VirtualCamera>();
  idle->follow = &moveObject->GetTransform();
  idle->followOffset = {0.f, 2.8f, 7.f};
  idle->lookAt = &heroBody->GetTransform();
  idle->lookAtOffset = {0.f, 1.1f, 0.f};
  idle->fieldOfView = 50.f;

  // The loss: high in front and a little to the side of the centre line, looking down at the
  // fallen hero, so the barrier it ran into (1.2 tall, just ahead) is seen in front of it, not
  // over it, and the pillars beside the track (5.4 out) stay out of the line of sight.
  auto* deathObject = Child("DeathCamera", root.GetTransform(), {1.5f, 6.5f, 6.f});
  auto* death = deathObject->AddComponent<engine::VirtualCamera>();
  death->priority = 11;  // over the idle view, which the loss also switches to
  death->follow = &moveObject->GetTransform();
  death->followOffset = {1.5f, 6.5f, 6.f};
  death->lookAt = &heroBody->GetTransform();
  // Aimed above the hero, so it lies in the lower part of the picture, below the lose panel's
  // buttons in the middle of the screen.
  death->lookAtOffset = {0.f, 2.4f, 0.f};
  death->fieldOfView = 50.f;
  death->SetEnabled(false);

  controller->playerMove = move;
  controller->collisionsController = collisions;
  controller->playerTouch = touch;
  controller->vmPlayerFollowCamera = follow;
  controller->vmPlayerIdleCamera = idle;
  controller->vmPlayerIdleCameraLight = light;
  controller->vmPlayerDeathCamera = death;
}

}  // namespace

void RegisterPlayerTemplates() {
  engine::Resources::RegisterTemplate(kPlayerWithCameraTemplate, BuildPlayerWithCamera);
}

}  // namespace content
