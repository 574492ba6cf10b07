#pragma once
// Internal to engine/physics: conversions between glm and Bullet, and how a Bullet collision
// object leads back to our colliders. Only physics sources include this (it pulls in Bullet).
#include <btBulletDynamicsCommon.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/rigid_body.h"

namespace engine {

class Collider;
class RigidBody;

namespace physics_detail {

inline btVector3 ToBt(glm::vec3 v) {
  return {v.x, v.y, v.z};
}
inline glm::vec3 ToGlm(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(glm::quat q) {
  return {q.x, q.y, q.z, q.w};
}
inline glm::quat ToGlm(const btQuaternion& q) {
  return {q.w(), q.x(), q.y(), q.z()};
}
inline btTransform ToBt(glm::vec3 position, glm::quat rotation) {
  return btTransform(ToBt(rotation), ToBt(position));
}

// Broadphase groups. Static colliders never pair with each other, so a pair always has a rigid
// body on at least one side; queries see everything.
constexpr int kBodyGroup = 1;
constexpr int kStaticGroup = 2;
constexpr int kQueryGroup = 4;
constexpr int kBodyMask = kBodyGroup | kStaticGroup | kQueryGroup;
constexpr int kStaticMask = kBodyGroup | kQueryGroup;

// What a Bullet object's user pointer holds (its user index says which).
constexpr int kColliderObject = 1;   // user pointer: the Collider (an object of its own, or the
                                     // whole shape of a rigid body of one collider)
constexpr int kRigidBodyObject = 2;  // user pointer: the RigidBody (a body of several colliders, or
                                     // none; its shape holds them)

// The collider behind `object` and, for a rigid body, its child shape `childIndex` (-1 or any
// index for a body of one collider). Null for objects that are not ours.
Collider* ColliderOf(const btCollisionObject* object, int childIndex);
// The same for the common case, inline: a collider with an object of its own.
inline Collider* FastColliderOf(const btCollisionObject* object, int childIndex) {
  if (object->getUserIndex() == kColliderObject) return static_cast<Collider*>(object->getUserPointer());
  if (object->getUserIndex() == kRigidBodyObject) {
    const auto& members = static_cast<const RigidBody*>(object->getUserPointer())->Colliders();
    if (members.size() == 1) return members.front();
  }
  return ColliderOf(object, childIndex);
}

// Materials are not modelled yet: every surface has the same friction and no bounce.
constexpr float kFriction = 0.6f;
constexpr float kRestitution = 0.f;

}  // namespace physics_detail
}  // namespace engine
