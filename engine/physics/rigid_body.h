#pragma once
// A rigid body: makes its object move under gravity, forces and contacts (or, kinematic, move
// only where its transform is put while still pushing others and getting contacts).
//
// The colliders on the same object are its shape; colliders on child objects move with it. The
// body's origin is its object's origin. Values set while the body is out of the world (object
// inactive, component disabled) are kept and used when it joins.
#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/physics/force_mode.h"
#include "engine/scene/component.h"

class btRigidBody;
class btCompoundShape;

namespace engine {
class BodyStore;
// Gives a Bullet body back to the world's store it came from (see body_store.h).
struct BulletBodyDeleter {
  BodyStore* store = nullptr;
  void operator()(btRigidBody* body) const;
};
using BulletBodyPtr = std::unique_ptr<btRigidBody, BulletBodyDeleter>;
}  // namespace engine

namespace engine {

class Collider;
class PhysicsWorld;

// Axes a body may not move along or turn about (world axes). Combine with |.
enum class RigidBodyConstraints : unsigned {
  None = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
  FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
  FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidBodyConstraints operator|(RigidBodyConstraints a, RigidBodyConstraints b) {
  return static_cast<RigidBodyConstraints>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool HasFlag(RigidBodyConstraints set, RigidBodyConstraints flag) {
  return (static_cast<unsigned>(set) & static_cast<unsigned>(flag)) != 0;
}

class RigidBody : public Component {
 public:
  RigidBody();
  ~RigidBody() override;

  // Kilograms, > 0 (typical: 1 for a debris piece, 70 for a character). Throws
  // std::invalid_argument otherwise.
  float Mass() const { return mass_; }
  void SetMass(float kilograms);
  // Air resistance: the velocity loses about this fraction per second (0 = none, typical 0-5).
  float Drag() const { return drag_; }
  void SetDrag(float perSecond);
  float AngularDrag() const { return angularDrag_; }  // the same for turning; default 0.05
  void SetAngularDrag(float perSecond);
  bool UseGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  // A kinematic body ignores forces and gravity and goes where its transform is put; it pushes
  // moving bodies and gets contacts from static colliders too.
  bool IsKinematic() const { return kinematic_; }
  void SetKinematic(bool kinematic);
  RigidBodyConstraints Constraints() const { return constraints_; }
  void SetConstraints(RigidBodyConstraints constraints);

  // World space: m/s and rad/s. Setting does nothing on a kinematic body.
  glm::vec3 Velocity() const;
  void SetVelocity(glm::vec3 metresPerSecond);
  glm::vec3 AngularVelocity() const;
  void SetAngularVelocity(glm::vec3 radiansPerSecond);
  // The body's position and rotation in the physics world (its object's, as of the last step).
  glm::vec3 Position() const;
  glm::quat Rotation() const;

  // A body at rest for about two seconds sleeps: it costs nothing until something touches it or a
  // force reaches it. Kinematic bodies never sleep.
  bool IsSleeping() const;
  void Sleep();
  void WakeUp();

  // Forces act on the centre (the object's origin); see ForceMode for units. A force on a body
  // out of the world, or a kinematic one, does nothing.
  void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);
  // At a world point: also turns the body.
  void AddForceAtPosition(glm::vec3 force, glm::vec3 worldPoint, ForceMode mode = ForceMode::Force);
  // A push away from `centre` (world) of strength `force`, falling off linearly from full at the
  // centre to nothing at `radius` metres, measured to the body's nearest collider point and
  // applied there. `upwardsModifier` (metres) lowers the centre the direction is taken from, so
  // things fly upwards. A body beyond the radius gets nothing; a radius of 0 or less means full
  // strength at any distance.
  void AddExplosionForce(float force, glm::vec3 centre, float radius, float upwardsModifier = 0,
                         ForceMode mode = ForceMode::Force);

  // The point of the body's colliders nearest to `worldPoint` (the body's position when it has none).
  glm::vec3 ClosestPoint(glm::vec3 worldPoint) const;
  // The colliders that make up the body's shape, in component order.
  const std::vector<Collider*>& Colliders() const { return members_; }
  bool InWorld() const { return world_ != nullptr; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  void ApplyDamping();
  void ApplyFactors();

  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool kinematic_ = false;
  RigidBodyConstraints constraints_ = RigidBodyConstraints::None;
  glm::vec3 velocity_{0.f};  // kept while out of the world
  glm::vec3 angularVelocity_{0.f};

  PhysicsWorld* world_ = nullptr;
  int key_ = 0;  // shared with the Bullet objects of its colliders, so they never pair with each other
  BulletBodyPtr body_;
  Transform* transform_ = nullptr;  // its object's (set on joining): the step's sync loops skip the object
  std::unique_ptr<btCompoundShape> compound_;  // when the shape is more than one centred collider
  std::vector<Collider*> members_;
  glm::vec3 shapeScale_{0.f};       // the world scale every member's shape was built for
  glm::vec3 writtenPosition_{0.f};  // the pose last written to (or read from) the transform
  glm::quat writtenRotation_{1.f, 0.f, 0.f, 0.f};
  bool wasAwake_ = false;
  std::size_t slot_ = 0;  // position in the world's list of bodies
};

}  // namespace engine
