/*
 * Keeps a rigid body's settings in the component and passes them to its Bullet body while one
 * exists. Joining the world, leaving it and changing mass, gravity use or kinematic state go
 * through PhysicsWorld, which destroys or recreates the Bullet body, so no pointer to it may be
 * kept across those calls. Drag, constraints and velocities are written to the live body in place.
 * Forces need a live, non-kinematic body and are dropped otherwise.
 */
#include "engine/physics/rigid_body.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/physics/bullet_bridge.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/transform.h"

namespace engine {

using physics_detail::ToBt;
using physics_detail::ToGlm;

// Defined here because the header only forward-declares btCompoundShape, and the unique_ptr
// holding it needs the complete type to delete it.
RigidBody::RigidBody() = default;
RigidBody::~RigidBody() = default;

void RigidBody::OnEnable() {
  PhysicsWorld::Current().AddBody(*this);
}

void RigidBody::OnDisable() {
  // The world pointer is already null if the world shut down first. Leaving saves the velocities,
  // so a body enabled again moves on with them.
  if (world_ != nullptr) world_->RemoveBody(*this);
}

void RigidBody::SetMass(float kilograms) {
  // Written as a negated comparison so that NaN is rejected too.
  if (!(kilograms > 0) || !std::isfinite(kilograms))
    throw std::invalid_argument(fmt::format(
        "RigidBody::SetMass needs a positive mass in kilograms, got {}; use a kinematic body for an "
        "immovable one",
        kilograms));
  mass_ = kilograms;
  // The inertia is computed from mass and shape during a rebuild, so changing the mass alone would
  // leave it stale.
  if (world_ != nullptr) world_->RebuildBody(*this);
}

// Bullet scales velocity by (1 - damping)^dt each step; 1 - e^-drag loses about `drag` of the
// velocity per second for small drags, and never reverses it for large ones.
void RigidBody::ApplyDamping() {
  // A drag of 0.05 gives a damping of about 0.049. Rebuilding calls this again, since a new Bullet
  // body starts without these values.
  if (body_) body_->setDamping(1.f - std::exp(-drag_), 1.f - std::exp(-angularDrag_));
}

void RigidBody::SetDrag(float perSecond) {
  drag_ = std::max(perSecond, 0.f);
  ApplyDamping();
}

void RigidBody::SetAngularDrag(float perSecond) {
  angularDrag_ = std::max(perSecond, 0.f);
  ApplyDamping();
}

void RigidBody::SetUseGravity(bool use) {
  useGravity_ = use;
  // The flag that disables world gravity must be set before the body is added to Bullet's world,
  // which a rebuild does in the right order.
  if (world_ != nullptr) world_->RebuildBody(*this);
}

void RigidBody::SetKinematic(bool kinematic) {
  if (kinematic == kinematic_) return;
  kinematic_ = kinematic;
  // Mass, collision flags and collider shapes all depend on this. The rebuild carries over
  // whatever velocity Bullet holds at that moment.
  if (world_ != nullptr) world_->RebuildBody(*this);
}

void RigidBody::ApplyFactors() {
  if (!body_) return;
  // A frozen axis gets factor 0, a free one 1: FreezePositionY alone gives a linear factor of (1,
  // 0, 1).
  auto free = [&](RigidBodyConstraints flag) { return HasFlag(constraints_, flag) ? 0.f : 1.f; };
  body_->setLinearFactor(btVector3(free(RigidBodyConstraints::FreezePositionX),
                                   free(RigidBodyConstraints::FreezePositionY),
                                   free(RigidBodyConstraints::FreezePositionZ)));
  body_->setAngularFactor(btVector3(free(RigidBodyConstraints::FreezeRotationX),
                                    free(RigidBodyConstraints::FreezeRotationY),
                                    free(RigidBodyConstraints::FreezeRotationZ)));
}

void RigidBody::SetConstraints(RigidBodyConstraints constraints) {
  constraints_ = constraints;
  // Must come before the velocity lines below, which multiply by the new factors.
  ApplyFactors();
  // A frozen axis stops at once rather than at the next push.
  if (body_ && !kinematic_) {
    body_->setLinearVelocity(body_->getLinearVelocity() * body_->getLinearFactor());
    body_->setAngularVelocity(body_->getAngularVelocity() * body_->getAngularFactor());
  }
}

glm::vec3 RigidBody::Velocity() const {
  // While a Bullet body exists, the stored copy may be out of date; it is refreshed when that body
  // is taken out.
  return body_ ? ToGlm(body_->getLinearVelocity()) : velocity_;
}

void RigidBody::SetVelocity(glm::vec3 metresPerSecond) {
  if (kinematic_) return;
  // Stored without the constraints applied; a rebuild masks it when it hands it to a new Bullet
  // body.
  velocity_ = metresPerSecond;
  if (body_) {
    body_->setLinearVelocity(ToBt(metresPerSecond) * body_->getLinearFactor());
    body_->activate(true);
  }
}

glm::vec3 RigidBody::AngularVelocity() const {
  return body_ ? ToGlm(body_->getAngularVelocity()) : angularVelocity_;
}

void RigidBody::SetAngularVelocity(glm::vec3 radiansPerSecond) {
  if (kinematic_) return;
  angularVelocity_ = radiansPerSecond;
  if (body_) {
    body_->setAngularVelocity(ToBt(radiansPerSecond) * body_->getAngularFactor());
    body_->activate(true);
  }
}

glm::vec3 RigidBody::Position() const {
  // A transform moved by hand shows up here only after the next sync.
  return body_ ? ToGlm(body_->getWorldTransform().getOrigin()) : GetTransform().Position();
}

glm::quat RigidBody::Rotation() const {
  return body_ ? ToGlm(body_->getWorldTransform().getRotation()) : GetTransform().Rotation();
}

bool RigidBody::IsSleeping() const {
  return body_ && body_->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::Sleep() {
  if (!body_ || kinematic_) return;
  // Cleared first, so the body does not resume its old motion when woken.
  body_->setLinearVelocity(btVector3(0, 0, 0));
  body_->setAngularVelocity(btVector3(0, 0, 0));
  body_->setActivationState(ISLAND_SLEEPING);
}

void RigidBody::WakeUp() {
  if (body_ && !kinematic_) body_->activate(true);
}

void RigidBody::AddForce(glm::vec3 force, ForceMode mode) {
  if (!body_ || kinematic_) return;
  // Bullet does not integrate a sleeping body, so it is woken before the push.
  body_->activate(true);
  btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force:
      body_->applyCentralForce(f);
      break;
    case ForceMode::Acceleration:
      // Multiplying by mass cancels it out: 2 m/s² on 3 kg becomes 6 N.
      body_->applyCentralForce(f * mass_);
      break;
    case ForceMode::Impulse:
      body_->applyCentralImpulse(f);
      break;
    case ForceMode::VelocityChange:
      body_->applyCentralImpulse(f * mass_);
      break;
  }
}

void RigidBody::AddTorque(glm::vec3 torque, ForceMode mode) {
  if (!body_ || kinematic_) return;
  body_->activate(true);
  btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force:
      body_->applyTorque(t);
      break;
    case ForceMode::Impulse:
      body_->applyTorqueImpulse(t);
      break;
    case ForceMode::Acceleration: {
      // Turning rate regardless of the body's inertia: torque = I * alpha (world inertia).
      btMatrix3x3 inertia = body_->getInvInertiaTensorWorld().inverse();
      body_->applyTorque(inertia * t);
      break;
    }
    case ForceMode::VelocityChange:
      // Setting the velocity directly bypasses the angular factor, so frozen axes are masked here.
      body_->setAngularVelocity(body_->getAngularVelocity() + t * body_->getAngularFactor());
      break;
  }
}

void RigidBody::AddForceAtPosition(glm::vec3 force, glm::vec3 worldPoint, ForceMode mode) {
  if (!body_ || kinematic_) return;
  body_->activate(true);
  btVector3 f = ToBt(force);
  // Bullet takes the point relative to the centre of mass; a force whose line passes through the
  // centre causes no turning.
  btVector3 arm = ToBt(worldPoint) - body_->getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force:
      body_->applyForce(f, arm);
      break;
    case ForceMode::Acceleration:
      body_->applyForce(f * mass_, arm);
      break;
    case ForceMode::Impulse:
      body_->applyImpulse(f, arm);
      break;
    case ForceMode::VelocityChange:
      body_->applyImpulse(f * mass_, arm);
      break;
  }
}

void RigidBody::AddExplosionForce(float force, glm::vec3 centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
  if (!body_ || kinematic_) return;
  glm::vec3 nearest = ClosestPoint(centre);
  float distance = glm::length(nearest - centre);
  float strength = force;
  if (radius > 0) {
    if (distance > radius) return;
    // With force 50, radius 10 and distance 4, the strength is 30. The radius check above also
    // keeps this from dividing by zero.
    strength *= 1.f - distance / radius;
  }
  // Only the direction uses the lowered centre; the falloff keeps the real one. For a centre at
  // the origin, a modifier of 2 and a nearest point of (3, 0, 0), the push points along (3, 2, 0).
  glm::vec3 apparentCentre = centre - glm::vec3(0.f, upwardsModifier, 0.f);
  glm::vec3 direction = nearest - apparentCentre;
  // From inside the body, push from its centre outwards; dead centre, straight up.
  if (glm::dot(direction, direction) < 1e-12f) direction = Position() - apparentCentre;
  // Normalizing a zero vector would give NaN, so a fixed direction is the last resort.
  if (glm::dot(direction, direction) < 1e-12f) direction = glm::vec3(0.f, 1.f, 0.f);
  AddForceAtPosition(glm::normalize(direction) * strength, nearest, mode);
}

glm::vec3 RigidBody::ClosestPoint(glm::vec3 worldPoint) const {
  // Also the case for a body out of the world, whose member list is cleared; Position then reads
  // the transform.
  if (members_.empty()) return Position();
  glm::vec3 best = members_.front()->ClosestPoint(worldPoint);
  float bestDistance = glm::length(best - worldPoint);
  for (std::size_t i = 1; i < members_.size(); ++i) {
    glm::vec3 p = members_[i]->ClosestPoint(worldPoint);
    float d = glm::length(p - worldPoint);
    // The strict comparison lets the earlier collider win a tie, so the result follows component
    // order.
    if (d < bestDistance) {
      best = p;
      bestDistance = d;
    }
  }
  return best;
}

}  // namespace engine
