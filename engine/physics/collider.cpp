/*
 * Ties a collider's enabled state to membership in the physics world and maps Bullet objects back
 * to colliders. Enabling joins the current world, and disabling leaves through world_, the world
 * actually joined. Trigger and shape changes ask that world for a rebuild, while outside a world
 * they only update the stored state.
 */
#include "engine/physics/collider.h"

#include "engine/physics/bullet_bridge.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {

using physics_detail::ToBt;
using physics_detail::ToGlm;

Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::OnEnable() {
  PhysicsWorld::Current().AddCollider(*this);
}

void Collider::OnDisable() {
  if (world_ != nullptr) world_->RemoveCollider(*this);
}

void Collider::SetTrigger(bool trigger) {
  if (trigger == trigger_) return;
  trigger_ = trigger;
  if (world_ != nullptr) world_->RebuildCollider(*this);
}

void Collider::ShapeChanged() {
  builtScale_ = glm::vec3(0.f);  // forces a rebuild
  if (world_ != nullptr) world_->RebuildCollider(*this);
}

glm::vec3 Collider::WorldCentre() const {
  const Transform& t = GetTransform();
  // Scale applies before rotation: a local centre (0, 1, 0) at scale 2 on an unrotated object at
  // (5, 0, 0) lands at (5, 2, 0).
  return t.Position() + t.Rotation() * (ShapeCentre() * t.LossyScale());
}

Bounds Collider::GetBounds() const {
  if (world_ == nullptr || shape_ == nullptr) return {GetTransform().Position(), glm::vec3(0.f)};
  // The shape is built around its own origin, so the pose must carry the offset centre, not the
  // object's position.
  btTransform pose = ToBt(WorldCentre(), GetTransform().Rotation());
  btVector3 min, max;
  shape_->getAabb(pose, min, max);
  return Bounds::FromMinMax(ToGlm(min), ToGlm(max));
}

namespace physics_detail {

Collider* ColliderOf(const btCollisionObject* object, int childIndex) {
  if (object == nullptr) return nullptr;
  switch (object->getUserIndex()) {
    case kColliderObject:
      return static_cast<Collider*>(object->getUserPointer());
    case kRigidBodyObject: {
      const auto* body = static_cast<const RigidBody*>(object->getUserPointer());
      const auto& members = body->Colliders();
      if (members.empty()) return nullptr;
      // A negative index means no particular child and yields the first member. With three
      // members, index 2 gives the last and 3 gives null.
      if (members.size() == 1 || childIndex < 0) return members.front();
      return childIndex < static_cast<int>(members.size()) ? members[static_cast<std::size_t>(childIndex)]
                                                           : nullptr;
    }
    default:
      return nullptr;
  }
}

}  // namespace physics_detail
}  // namespace engine
