/*
 * Runs the hero along world x, turns it at corners and plays the timed finish. StartRun sets the
 * forward flag and lane limits that the later steps rely on, and TurnAndDrag then moves the hero
 * each frame. SharedTrigger changes the flags, drag points and speed that TurnAndDrag reads. A won
 * finish starts two routines on the host, DestroyAfter and ThrowAfter, and the throw leads into
 * Blasts. The state pointer is held across those waits, so what it points to must outlive the
 * routines.
 */
#include "game/prototype/prototype_runner.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/task/waits.h"
#include "engine/time/time.h"
#include "game/gameplay/qo_win.h"
#include "game/prototype/cam_controller.h"
#include "game/prototype/game_manager.h"
#include "game/prototype/proto_anim_states.h"
#include "game/prototype/proto_pointer.h"

namespace proto_runner {

namespace {

constexpr glm::vec3 kCoinPush{10.f, 10.f, 10.f};  // N·s: a collected coin flies off up and aside
constexpr glm::vec3 kBagPush{15.f, 10.f, 10.f};   // N·s: the bag's throw, ahead, up and to the left
constexpr double kCoinLifeSeconds = 1.0;
constexpr double kExplosiveLifeSeconds = 0.1;
constexpr double kWinObjectExtraDelay = 0.2;
constexpr float kTurnRate = 10.f;  // of the remaining turn per second

// Sets or fires an animator parameter when the hero has an animator.
void Trigger(const engine::Ref<engine::Animator>& anim, const char* name) {
  if (anim) anim->SetTrigger(name);
}

}  // namespace

// Yaw is measured from +z towards +x: (0, 0, 1) gives 0 degrees and (1, 0, 0) gives 90. A vector
// with almost no horizontal length has no heading and gives the identity rotation.
glm::quat FlatLookRotation(glm::vec3 towards) {
  towards.y = 0.f;
  if (glm::dot(towards, towards) < 1e-12f) return glm::quat(1, 0, 0, 0);
  const float yawDegrees = glm::degrees(std::atan2(towards.x, towards.z));
  return engine::Transform::QuatFromEuler({0.f, yawDegrees, 0.f});
}

glm::quat Nlerp(glm::quat from, glm::quat to, float t) {
  t = std::clamp(t, 0.f, 1.f);
  // A quaternion and its negative are the same rotation, so flipping one picks the shorter arc. It
  // also keeps the blend of two unit quaternions well away from zero length, which normalize could
  // not handle.
  if (glm::dot(from, to) < 0.f) to = -to;
  return glm::normalize(from * (1.f - t) + to * t);
}

void SpawnEffect(const std::shared_ptr<engine::Template>& effect, glm::vec3 position, double lifeSeconds) {
  if (!effect) return;
  engine::SceneObject* copy = engine::Instantiate(*effect);
  copy->GetTransform().SetPosition(position);
  engine::Destroy(copy, lifeSeconds);
}

void SpawnEffect(const std::shared_ptr<engine::Template>& effect, glm::vec3 position, glm::quat rotation) {
  if (!effect) return;
  engine::Instantiate(*effect, position, rotation);
}

glm::vec3 DragPoint(glm::vec2 pixels, glm::vec3 fallback) {
  engine::Camera* camera = engine::Camera::Main();
  // Callers pass the point's present value as the fallback, so a drag point stays where it was
  // while there is no main camera.
  if (camera == nullptr) return fallback;
  return ProtoPointer::ScreenToWorldPoint(*camera, pixels, RunnerCore::kDragDepth);
}

void RunnerCore::StartRun(engine::Component& self) {
  left = false;
  forward = true;
  const float z = self.GetTransform().Position().z;
  minx = z - kLaneHalfWidth;
  maxx = z + kLaneHalfWidth;
}

void RunnerCore::TurnAndDrag(engine::Component& self, gameState& state) {
  // The target's world position itself serves as the direction, measured from the world origin: a
  // target at (5, 0, 5) means 45 degrees wherever the hero stands. At a 0.02 s frame each step
  // covers 0.2 of the remaining turn; from 0.1 s up, Nlerp's limit completes it in one step.
  engine::Transform& hero = self.GetTransform();
  const float dt = engine::Time::deltaTime();

  // Corners: turn toward the heading of the chosen target point.
  if (rotate && target)
    hero.SetRotation(Nlerp(hero.Rotation(), FlatLookRotation(target->Position()), dt * kTurnRate));
  if (left && lefttarget)
    hero.SetRotation(Nlerp(hero.Rotation(), FlatLookRotation(lefttarget->Position()), dt * kTurnRate));

  // The drag: mouse first, then a lone touch that has just begun.
  if (ProtoPointer::PrimaryPressedThisFrame()) offset = DragPoint(ProtoPointer::PrimaryPosition(), offset);
  if (ProtoPointer::PrimaryHeld()) curentpos = DragPoint(ProtoPointer::PrimaryPosition(), curentpos);
  if (auto touch = ProtoPointer::SingleTouchBegan()) {
    offset = DragPoint(*touch, offset);
    engine::Log::Info("Touching");
  }

  // World space keeps the run on the x axis however the hero is turned. At speed 12 a 1/60 s frame
  // moves it 0.2 units.
  if (glm::distance(curentpos, offset) > kDragThreshold && state == gameState::playing && forward)
    hero.Translate(glm::vec3(speed * dt, 0.f, 0.f), engine::Space::World);

  CamController* cam = engine::FindFirstObjectOfType<CamController>();
  if (state == gameState::stop && cam) cam->camState = CameraState::Idle;
  if (state == gameState::playing) {
    // Speed 12 gives a RunSpeed of 1; a boost of 6 gives 18 / 12 = 1.5.
    if (anim) anim->SetFloat("RunSpeed", speed / 12.f);
    if (cam) cam->camState = CameraState::Game;
  }
}

void RunnerCore::FireBlowUnlessBlowing() {
  if (!anim) return;
  if (ProtoAnimStates::StateOf(anim.Get()) != "blow") anim->SetTrigger("Blow");
}

// The punch is left to the caller, which follows this with FireBlowUnlessBlowing.
void RunnerCore::BlowUpBarrier(engine::SceneObject& barrier, glm::vec3 point) {
  engine::Log::Info("Barrier");
  engine::Destroy(&barrier);
  SpawnEffect(Explosion, point, kExplosionLifeSeconds);
}

void RunnerCore::SharedTrigger(engine::Component& host, engine::Collider& other, gameState* state) {
  engine::SceneObject& o = other.GetSceneObject();
  if (o.CompareTag("right")) {
    minx = 111.f;
    maxx = 114.f;
    // Equal points have no distance between them, so the drag that was driving the hero ends here
    // until the pointer is read again.
    curentpos = offset = glm::vec3(0.f);
    t = -1.f;
    rotate = true;
    forward = false;
  } else if (o.CompareTag("left")) {
    minx = 111.f;
    maxx = 114.5f;
    curentpos = offset = glm::vec3(0.f);
    rotate = false;
    t = 1.f;
    forward = false;
    left = true;
  } else if (o.CompareTag("SpeedUp")) {
    engine::Log::Info("Yeaaaaah Speeeed");
  } else if (o.CompareTag("Coin")) {
    if (auto* body = other.AttachedRigidBody()) body->AddForce(kCoinPush, engine::ForceMode::Impulse);
    engine::Destroy(&o, kCoinLifeSeconds);
  } else if (o.CompareTag("Explosive")) {
    if (auto* sound = o.GetComponent<engine::AudioSource>()) sound->Play();
    GameManager::Instance()->explosiveAmount += 1;
    engine::Destroy(&o, kExplosiveLifeSeconds);
  } else if (o.CompareTag("Win")) {
    auto* win = o.GetComponent<QoWin>();
    GameManager* manager = GameManager::Instance();
    // The comparison is strict: with a winCondition of 5, five explosives fall short and six win.
    // Falling short only stops the hero, and the state is left alone.
    if (win != nullptr && manager != nullptr && win->winCondition < manager->explosiveAmount) {
      // With the finish collider off, a second entry cannot start the routines twice.
      other.SetEnabled(false);
      speed = 0.f;
      Trigger(anim, "Win");
      if (bagRun) bagRun->SetActive(false);
      if (bagThrow) bagThrow->SetActive(true);
      // Counted from the finish, the bag flies at about 1.5 s, the blasts follow at 2.0, 2.5 and
      // 3.0 s, and this object goes at about 2.2 s, between the first two blasts.
      host.StartRoutine(DestroyAfter(win->objectToDestroy, kDestroyAfterWinSeconds, kWinObjectExtraDelay));
      host.StartRoutine(ThrowAfter(&host, kThrowAfterWinSeconds, state));
    } else {
      speed = 0.f;
    }
  }
}

engine::Routine RunnerCore::DestroyAfter(engine::Ref<engine::SceneObject> object, float seconds,
                                         double extraDelay) {
  co_await engine::WaitForSeconds(seconds);
  if (object) engine::Destroy(object.Get(), extraDelay);
}

engine::Routine RunnerCore::ThrowAfter(engine::Ref<engine::Component> host, float seconds, gameState* state) {
  co_await engine::WaitForSeconds(seconds);
  // Either may have been destroyed during the wait. Blasts then does not start, so neither the
  // stop state nor WinUI follows.
  if (!bagThrow || !host) co_return;
  engine::Transform& bag = bagThrow->GetTransform();
  // Off its parent, the bag flies on its own instead of moving along with the hero.
  bag.SetParent(nullptr, true);
  if (auto* body = bagThrow->GetComponent<engine::RigidBody>())
    body->AddForce(kBagPush, engine::ForceMode::Impulse);
  engine::Log::Info("Throw After Happening");
  host->StartRoutine(Blasts(&bag, state));
}

engine::Routine RunnerCore::Blasts(engine::Ref<engine::Transform> at, gameState* state) {
  // Each blast waits for its own time from the start (0.5, 1.0, 1.5 s), so the frames' rounding
  // does not add up from one wait to the next.
  const double start = engine::Time::time();
  for (int blast = 1; blast <= 3; ++blast) {
    const double due = start + kBlastIntervalSeconds * blast;
    // If the first wait ends late, at 0.52 s, the second lasts 0.48 s and still aims at 1.0 s. The
    // lower limit covers a frame so long that the due time has already passed.
    co_await engine::WaitForSeconds(std::max(0.0, due - engine::Time::time()));
    // The bag may be gone (its level unloading); the blasts still count.
    if (at) SpawnEffect(Explosion, at->Position(), at->Rotation());
  }
  Trigger(anim, "Samba");
  // Once stop is written below, the next TurnAndDrag switches the camera to Idle.
  if (CamController* cam = engine::FindFirstObjectOfType<CamController>()) cam->ResetTimer();
  *state = gameState::stop;
  if (WinUI) WinUI->SetActive(true);
}

engine::Routine RunnerCore::ResetSpeedAfter(float seconds) {
  co_await engine::WaitForSeconds(seconds);
  ResetSpeed();
}

// The reset writes 12 rather than taking the value back. Two boosts of 6 a second apart go 12, 18,
// 24, and the first one's reset ends both at 2 s.
void RunnerCore::ChangeSpeed(engine::Component& host, float value) {
  speed += value;
  host.StartRoutine(ResetSpeedAfter(2.f));
}

engine::Routine RunnerCore::ColliderOffFor(engine::Ref<engine::Component> host, float seconds) {
  engine::BoxCollider* box = host ? host->GetComponent<engine::BoxCollider>() : nullptr;
  if (box == nullptr) co_return;
  // The collider can be destroyed during the wait, so it is held by a reference that is tested
  // again before use.
  engine::Ref<engine::BoxCollider> ref = box;
  box->SetEnabled(false);
  co_await engine::WaitForSeconds(seconds);
  if (ref) ref->SetEnabled(true);
}

void RunnerCore::BoxColliderOff(engine::Component& host) {
  host.StartRoutine(ColliderOffFor(&host, 0.5f));
}

}  // namespace proto_runner
