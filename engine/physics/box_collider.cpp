#include "engine/physics/box_collider.h"

#include <algorithm>

#include "engine/physics/bullet_bridge.h"
#include "engine/scene/transform.h"

namespace engine {

namespace {
// Bullet keeps a collision margin inside a box; a thin box gets a thinner margin so that a flat
// one (a triangle's bounds) keeps its size. Metres.
constexpr float kDefaultMargin = 0.04f;
constexpr float kMinHalfExtent = 0.0005f;
}  // namespace

void BoxCollider::SetCenter(glm::vec3 center) {
  center_ = center;
  ShapeChanged();
}

void BoxCollider::SetSize(glm::vec3 size) {
  size_ = glm::max(size, glm::vec3(0.f));
  ShapeChanged();
}

void BoxCollider::FitToBounds(const Bounds& localBounds) {
  center_ = localBounds.center;
  size_ = glm::max(localBounds.Size(), glm::vec3(0.f));
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(glm::vec3 scale, bool /*dynamic*/) const {
  glm::vec3 half = glm::max(size_ * glm::abs(scale) * 0.5f, glm::vec3(kMinHalfExtent));
  auto box = std::make_unique<btBoxShape>(physics_detail::ToBt(half));
  float smallest = std::min({half.x, half.y, half.z});
  box->setMargin(std::min(kDefaultMargin, smallest * 0.5f));
  return box;
}

glm::vec3 BoxCollider::ClosestPoint(glm::vec3 worldPoint) const {
  const Transform& t = GetTransform();
  glm::quat rotation = t.Rotation();
  glm::vec3 centre = WorldCentre();
  glm::vec3 half = size_ * glm::abs(t.LossyScale()) * 0.5f;
  glm::vec3 local = glm::inverse(rotation) * (worldPoint - centre);
  return centre + rotation * glm::clamp(local, -half, half);
}

}  // namespace engine
