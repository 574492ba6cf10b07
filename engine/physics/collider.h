#pragma once
// The base of every collider: the shape a scene object has for the physics world.
//
// A collider on an object with a rigid body is part of that body's shape. A collider without one
// is static; moving its object through the transform moves it before the next physics step. A
// collider on a child of a rigid body's object moves with the body (it takes part as that body's,
// see AttachedRigidBody) but does not add to the body's mass or shape. Triggers report
// overlaps instead of pushing. Disabled colliders and colliders of inactive objects take no part.
//
// Subclasses that override OnEnable or OnDisable must call these versions.
#include <cstdint>
#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/bounds.h"
#include "engine/scene/component.h"

class btCollisionShape;
class btCollisionObject;

namespace engine {

class PhysicsWorld;
class RigidBody;

class Collider : public Component {
 public:
  ~Collider() override;

  bool IsTrigger() const { return trigger_; }
  void SetTrigger(bool trigger);

  // The rigid body this collider moves with: one on its own object, else the nearest one on a
  // parent; null for a static collider. Only bodies in the world count. Moving the object under
  // another parent is taken into account at the next physics step or query.
  RigidBody* AttachedRigidBody() const { return body_; }

  // The world-space box around the shape; empty (zero size, at the object) while the collider
  // takes no part.
  Bounds GetBounds() const;
  // The point of the shape nearest to `worldPoint` (the point itself when it is inside).
  virtual glm::vec3 ClosestPoint(glm::vec3 worldPoint) const = 0;

  // True while the collider is in the physics world (enabled on an active object).
  bool InWorld() const { return world_ != nullptr; }

 protected:
  Collider();
  void OnEnable() override;
  void OnDisable() override;

  // The shape in the object's frame, sized for the object's world scale `scale`, centred on the
  // object's origin (ShapeCentre places it). `dynamic`: the shape is for a moving rigid body.
  virtual std::unique_ptr<btCollisionShape> BuildShape(glm::vec3 scale, bool dynamic) const = 0;
  // The shape's centre in the object's local (unscaled) coordinates.
  virtual glm::vec3 ShapeCentre() const { return glm::vec3(0.f); }
  // Subclasses call this when a size or centre changes.
  void ShapeChanged();

  // The shape's centre in world coordinates.
  glm::vec3 WorldCentre() const;

 private:
  friend class PhysicsWorld;
  friend class RigidBody;
  friend class ContactTracker;
  // Starts loading what the contact pass reads first (id, trigger flag, world) while it is busy
  // with earlier manifolds: without it, collecting pairs waits on memory for nearly every one.
  void PrefetchForContacts() const {
    __builtin_prefetch(this);
    __builtin_prefetch(&trigger_);
  }

  bool trigger_ = false;
  PhysicsWorld* world_ = nullptr;
  RigidBody* body_ = nullptr;  // attached body (member of its shape or moving with it)
  bool member_ = false;        // part of body_'s own shape
  std::unique_ptr<btCollisionShape> shape_;
  glm::vec3 builtScale_{0.f};                  // world scale shape_ was built for
  bool builtDynamic_ = false;                  // shape_ was built for a moving rigid body
  std::unique_ptr<btCollisionObject> object_;  // when not a member: our own Bullet object
  glm::vec3 placedPosition_{0.f};              // the object's pose object_ was last given
  glm::quat placedRotation_{1.f, 0.f, 0.f, 0.f};
  const Transform* placedParent_ = nullptr;  // its parent then: a new parent may bring a body
  // Under a parent: its transform's world version when the sync last found it in place (valid
  // while synced_). The same version means nothing here or above has changed since.
  std::uint32_t syncedVersion_ = 0;
  bool synced_ = false;
  // Its object's transform, set on joining: the step's sync need not go through the object.
  const Transform* transform_ = nullptr;
  std::size_t slot_ = 0;  // position in the world's list of colliders with an object of their own
  // Whether the object has a live component that may hear notifications, as the contact tracker
  // last found it, and the tracker's count at that time (handlers since then make it stale).
  std::uint64_t listenerCheck_ = 0;
  bool hasListener_ = false;
};

}  // namespace engine
