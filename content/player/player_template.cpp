#include "content/player/player_template.h"

#include "content/player/box_figure.h"
#include "engine/camera/camera_noise.h"
#include "engine/camera/virtual_camera.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/light.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/gameplay/ko_player_collisions_controller.h"
#include "game/gameplay/ko_player_controller.h"
#include "game/gameplay/ko_player_move.h"
#include "game/gameplay/ko_player_touch_move.h"

namespace content {

namespace {

engine::SceneObject* Child(const char* name, engine::Transform& parent, glm::vec3 localPosition = glm::vec3(0.f)) {
  auto* o = engine::SceneObject::Create(name);
  o->GetTransform().SetParent(&parent, false);
  o->GetTransform().SetLocalPosition(localPosition);
  return o;
}

// PlayerWithCamera
//   PlayerMove          KoPlayerMove, kinematic rigid body: runs along the track
//     PlayerTouch       KoPlayerTouchMove: steered sideways (local x)
//       PlayerBody      KoPlayerCollisionsController, capsule trigger 1 wide, 2 tall
//         HeroModel     the box figure
//     LeftStopZone, RightStopZone   the track's edges at local x -4 and +4
//     IdleCameraLight   point light in front of the hero, on with the idle view
//   FollowCamera        behind and above the steered hero, looking ahead, with noise for the hit shake
//   IdleCamera          in front, facing the hero
void BuildPlayerWithCamera(engine::SceneObject& root) {
  auto* controller = root.AddComponent<KoPlayerController>();

  auto* moveObject = Child("PlayerMove", root.GetTransform());
  auto* move = moveObject->AddComponent<KoPlayerMove>();
  auto* body = moveObject->AddComponent<engine::RigidBody>();
  body->SetKinematic(true);
  body->SetUseGravity(false);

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
  BuildHeroFigure(heroBody->GetTransform(), 0);

  touch->leftStopZone = &left->GetTransform();
  touch->rightStopZone = &right->GetTransform();
  touch->playerCollider = capsule;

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
  follow->lookAt = &touchObject->GetTransform();
  follow->lookAtOffset = {0.f, 0.5f, 7.f};
  follow->fieldOfView = 58.f;
  followObject->AddComponent<engine::CameraNoise>();
  follow->SetEnabled(false);  // the idle view comes first; the controller switches

  auto* idleObject = Child("IdleCamera", root.GetTransform(), {0.f, 2.8f, 7.f});
  auto* idle = idleObject->AddComponent<engine::VirtualCamera>();
  idle->follow = &moveObject->GetTransform();
  idle->followOffset = {0.f, 2.8f, 7.f};
  idle->lookAt = &heroBody->GetTransform();
  idle->lookAtOffset = {0.f, 1.1f, 0.f};
  idle->fieldOfView = 50.f;

  controller->playerMove = move;
  controller->collisionsController = collisions;
  controller->playerTouch = touch;
  controller->vmPlayerFollowCamera = follow;
  controller->vmPlayerIdleCamera = idle;
  controller->vmPlayerIdleCameraLight = light;
}

}  // namespace

void RegisterPlayerTemplates() { engine::Resources::RegisterTemplate(kPlayerWithCameraTemplate, BuildPlayerWithCamera); }

}  // namespace content
