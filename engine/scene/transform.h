#pragma once
// Position, rotation and scale of a scene object, relative to its parent. Euler angles are in
// degrees, applied as roll (z), then pitch (x), then yaw (y), and read back each in [0, 360).
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/component.h"

namespace engine {

enum class Space { Self, World };

class Transform : public Component {
 public:
  Transform* Parent() const { return parent_; }
  const std::vector<Transform*>& Children() const { return children_; }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_.at(static_cast<std::size_t>(index)); }
  Transform* Root();
  // The first direct child named `name`, or null.
  Transform* Find(std::string_view name) const;
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  bool IsChildOf(const Transform& other) const;  // true for itself too

  // Moves the object under `parent` (null: to the top of its scene). With keepWorld the world
  // position, rotation and scale stay as they are; otherwise the local values stay. Refuses (an
  // error line) to make an object its own ancestor.
  void SetParent(Transform* parent, bool keepWorld = true);

  glm::vec3 LocalPosition() const { return localPosition_; }
  glm::quat LocalRotation() const { return localRotation_; }
  glm::vec3 LocalScale() const { return localScale_; }
  void SetLocalPosition(glm::vec3 p) {
    localPosition_ = p;
    InvalidateWorld();
  }
  void SetLocalRotation(glm::quat r) {
    localRotation_ = glm::normalize(r);
    InvalidateWorld();
  }
  void SetLocalScale(glm::vec3 s) {
    localScale_ = s;
    InvalidateWorld();
  }

  glm::vec3 Position() const;
  glm::quat Rotation() const;
  glm::vec3 LossyScale() const;
  void SetPosition(glm::vec3 world);
  void SetRotation(glm::quat world);

  glm::vec3 EulerAngles() const { return EulerFromQuat(Rotation()); }
  glm::vec3 LocalEulerAngles() const { return EulerFromQuat(localRotation_); }
  void SetEulerAngles(glm::vec3 degrees) { SetRotation(QuatFromEuler(degrees)); }
  void SetLocalEulerAngles(glm::vec3 degrees) { SetLocalRotation(QuatFromEuler(degrees)); }

  glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }

  // Moves by `delta`: along the object's own axes (Self) or the world's.
  void Translate(glm::vec3 delta, Space space = Space::Self);
  // Rotates by Euler angles in degrees about the object's own axes (Self) or the world's.
  void Rotate(glm::vec3 eulerDegrees, Space space = Space::Self);
  // Turns the object about the world axis `axis` through `point` by `degrees` (position and rotation).
  void RotateAround(glm::vec3 point, glm::vec3 axis, float degrees);
  // Points the forward axis at `target`.
  void LookAt(glm::vec3 target, glm::vec3 up = glm::vec3(0, 1, 0));

  // Kept from the last call until this transform or one above it changes.
  glm::mat4 LocalToWorldMatrix() const;
  // A number that changes whenever the world matrix is computed anew (after a change here or above):
  // what is worked out from the matrix stays valid while the number stays the same.
  std::uint32_t WorldVersion() const {
    if (!worldKept_) LocalToWorldMatrix();
    return worldVersion_;
  }
  glm::mat4 WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }
  glm::vec3 TransformPoint(glm::vec3 local) const;
  glm::vec3 InverseTransformPoint(glm::vec3 world) const;
  glm::vec3 TransformDirection(glm::vec3 local) const { return Rotation() * local; }
  glm::vec3 InverseTransformDirection(glm::vec3 world) const { return glm::inverse(Rotation()) * world; }

  static glm::quat QuatFromEuler(glm::vec3 degrees);
  static glm::vec3 EulerFromQuat(glm::quat rotation);  // each angle in [0, 360)

 private:
  friend class SceneObject;
  friend class Engine;
  friend class ObjectLifecycle;
  // Forgets the kept world matrix here and below. A kept matrix implies kept matrices all the way
  // up (computing one computes its parent's first), so the walk stops at the first that is not kept.
  void InvalidateWorld();

  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  glm::vec3 localPosition_{0.f};
  glm::quat localRotation_{1.f, 0.f, 0.f, 0.f};
  glm::vec3 localScale_{1.f};
  mutable glm::mat4 world_{1.f};
  mutable bool worldKept_ = false;
  mutable std::uint32_t worldVersion_ = 0;
};

}  // namespace engine
