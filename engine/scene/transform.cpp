/*
 * Keeps the transform hierarchy and converts between local and world space. Local position,
 * rotation and scale are the stored truth; world values are derived by walking up the parents, and
 * the world matrix is cached until InvalidateWorld drops it. World setters convert through the
 * parent and store local values, so code that changes a local value or the parent must invalidate
 * afterwards. SetParent also keeps the scene registry's root lists in step and reports the move to
 * the lifecycle.
 */
#include "engine/scene/transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/scene/scene_object.h"

namespace engine {

namespace {
float Wrap360(float degrees) {
  // fmod keeps the sign of its input: 725 gives 5, while -90 stays -90 and becomes 270 in the next
  // step.
  float d = std::fmod(degrees, 360.f);
  if (d < 0) d += 360.f;
  // Rounding can land exactly on 360 (e.g. -1e-6); keep the range half-open.
  if (d >= 360.f) d = 0.f;
  return d;
}
}  // namespace

Transform* Transform::Root() {
  Transform* t = this;
  while (t->parent_ != nullptr) t = t->parent_;
  return t;
}

Transform* Transform::Find(std::string_view name) const {
  for (Transform* child : children_)
    if (child->GetSceneObject().Name() == name) return child;
  return nullptr;
}

int Transform::SiblingIndex() const {
  if (parent_ == nullptr) {
    auto roots = GetSceneObject().GetScene().GetRootObjects();
    auto it = std::find(roots.begin(), roots.end(), &GetSceneObject());
    return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
  }
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (parent_ == nullptr) return;
  auto& siblings = parent_->children_;
  std::erase(siblings, this);
  // The size is taken after this transform was removed, so the upper bound means last place: among
  // four siblings, index 9 is clamped to 3.
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t != nullptr; t = t->parent_)
    if (t == &other) return true;
  return false;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
  if (parent == parent_) return;
  SceneObject& owner = GetSceneObject();
  if (parent != nullptr && parent->IsChildOf(*this)) {
    Log::Errorf("'{}' cannot become a child of its own descendant '{}'", owner.Name(),
                parent->GetSceneObject().Name());
    return;
  }
  // World values and the scene are read while the old links still stand; once parent_ changes,
  // these calls would follow the new chain.
  glm::vec3 worldPosition = Position();
  glm::quat worldRotation = Rotation();
  glm::vec3 worldScale = LossyScale();
  Scene scene = owner.GetScene();

  Engine& engine = Engine::Current();
  Transform* oldParent = parent_;
  if (oldParent != nullptr)
    std::erase(oldParent->children_, this);
  else
    engine.Registry().RemoveRoot({}, owner);
  parent_ = parent;
  InvalidateWorld();
  if (parent != nullptr)
    parent->children_.push_back(this);
  else
    engine.Registry().AddRoot({}, owner, scene);

  if (keepWorld) {
    // Both setters convert through parent_, so they must run after the relinking above.
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    glm::vec3 parentScale = parent != nullptr ? parent->LossyScale() : glm::vec3(1.f);
    // Divides per axis: world scale 2 under a parent scale of 4 gives local 0.5. A parent axis of
    // 0 cannot be divided out, so the world value is stored as the local one.
    for (int i = 0; i < 3; ++i)
      localScale_[i] = parentScale[i] != 0.f ? worldScale[i] / parentScale[i] : worldScale[i];
    InvalidateWorld();
  }
  // Reported last, so the lifecycle sees the new parent, the root lists and the local values
  // already settled.
  engine.Lifecycle().Reparented({}, owner);
}

void Transform::InvalidateWorld() {
  if (!worldKept_) return;
  worldKept_ = false;
  for (Transform* child : children_) child->InvalidateWorld();
}

glm::mat4 Transform::LocalToWorldMatrix() const {
  if (worldKept_) return world_;
  // Translation * rotation * scale, written out: the rotation's columns scaled, the position last.
  glm::mat4 local = glm::mat4_cast(localRotation_);
  local[0] *= localScale_.x;
  local[1] *= localScale_.y;
  local[2] *= localScale_.z;
  local[3] = glm::vec4(localPosition_, 1.f);
  // Asking the parent for its matrix caches that one too, which upholds the rule InvalidateWorld
  // relies on: a kept matrix has kept matrices above it.
  world_ = parent_ != nullptr ? parent_->LocalToWorldMatrix() * local : local;
  worldKept_ = true;
  ++worldVersion_;
  return world_;
}

glm::vec3 Transform::Position() const {
  return parent_ != nullptr ? glm::vec3(parent_->LocalToWorldMatrix() * glm::vec4(localPosition_, 1.f))
                            : localPosition_;
}

glm::quat Transform::Rotation() const {
  return parent_ != nullptr ? glm::normalize(parent_->Rotation() * localRotation_) : localRotation_;
}

glm::vec3 Transform::LossyScale() const {
  // Multiplies scales axis by axis and ignores the rotations between levels, so skew from a
  // rotated child under an unevenly scaled parent is not represented.
  return parent_ != nullptr ? parent_->LossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(glm::vec3 world) {
  localPosition_ = parent_ != nullptr ? parent_->InverseTransformPoint(world) : world;
  InvalidateWorld();
}

void Transform::SetRotation(glm::quat world) {
  // World rotation is parent * local, so the local one is inverse(parent) * world. Normalizing
  // stops rounding drift from building up over repeated calls.
  localRotation_ = glm::normalize(parent_ != nullptr ? glm::inverse(parent_->Rotation()) * world : world);
  InvalidateWorld();
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
  return glm::vec3(LocalToWorldMatrix() * glm::vec4(local, 1.f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
  return glm::vec3(WorldToLocalMatrix() * glm::vec4(world, 1.f));
}

void Transform::Translate(glm::vec3 delta, Space space) {
  glm::vec3 worldDelta = space == Space::Self ? Rotation() * delta : delta;
  SetPosition(Position() + worldDelta);
}

void Transform::Rotate(glm::vec3 eulerDegrees, Space space) {
  // The side of the multiplication picks the axes: q on the right turns about the object's own
  // axes, q on the left about the world's.
  glm::quat q = QuatFromEuler(eulerDegrees);
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * q);
  else
    SetRotation(q * Rotation());
}

void Transform::RotateAround(glm::vec3 point, glm::vec3 axis, float degrees) {
  if (glm::length(axis) == 0.f) return;
  glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  // Swings the offset from the point, then turns the object by the same q. With the point at the
  // origin, 90 degrees about +y takes (1, 0, 0) to (0, 0, -1).
  SetPosition(point + q * (Position() - point));
  SetRotation(q * Rotation());
}

void Transform::LookAt(glm::vec3 target, glm::vec3 up) {
  glm::vec3 forward = target - Position();
  // A target at the object's own position gives no direction, so the rotation is left as it is.
  if (glm::length(forward) < 1e-6f) return;
  forward = glm::normalize(forward);
  glm::vec3 right = glm::cross(up, forward);
  if (glm::length(right) < 1e-6f)
    right = glm::cross(glm::vec3(0, 0, 1), forward);  // looking straight up or down
  right = glm::normalize(right);
  glm::vec3 trueUp = glm::cross(forward, right);
  // The columns are the images of the x, y and z axes, which makes +z the forward axis, as in
  // Forward().
  SetRotation(glm::quat_cast(glm::mat3(right, trueUp, forward)));
}

glm::quat Transform::QuatFromEuler(glm::vec3 degrees) {
  glm::quat yaw = glm::angleAxis(glm::radians(degrees.y), glm::vec3(0, 1, 0));
  glm::quat pitch = glm::angleAxis(glm::radians(degrees.x), glm::vec3(1, 0, 0));
  glm::quat roll = glm::angleAxis(glm::radians(degrees.z), glm::vec3(0, 0, 1));
  return glm::normalize(yaw * pitch * roll);
}

glm::vec3 Transform::EulerFromQuat(glm::quat rotation) {
  // R = Ry * Rx * Rz; with r(row, col): r(1,2) = -sin x, r(0,2) = sin y cos x, r(2,2) = cos y cos x,
  // r(1,0) = cos x sin z, r(1,1) = cos x cos z.
  glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
  // glm stores matrices by column, so the indices are swapped to match the row and column notation
  // above.
  auto r = [&](int row, int col) { return m[col][row]; };
  // Rounding can push the sine slightly past 1, where asin would return NaN.
  float sx = std::clamp(-r(1, 2), -1.f, 1.f);
  float x = std::asin(sx);
  float y, z;
  // Near a pitch of 90 degrees cos x approaches 0, and both atan2 calls would work on values that
  // are almost zero.
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(r(0, 2), r(2, 2));
    z = std::atan2(r(1, 0), r(1, 1));
  } else {
    // Looking straight up or down: roll folds into yaw.
    y = std::atan2(-r(2, 0), r(0, 0));
    z = 0.f;
  }
  // asin yields -90 to 90, so a pitch of -30 is read back as 330.
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

}  // namespace engine
