#pragma once
// Questions to the current engine's physics world: what overlaps a sphere or capsule, what a ray
// hits. Answers reflect the transforms as they are now (moved objects are brought up to date
// first) and come in a stable order: nearest first, equal distances by collider id (the older
// collider first). Distances are measured to each collider's nearest point.
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/physics/raycast_hit.h"

namespace engine {

class Collider;

// Whether queries see trigger colliders.
enum class QueryTriggers { Collide, Ignore };

class Physics {
 public:
  static constexpr unsigned kAllLayers = ~0u;
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // Colliders touching or inside the sphere (centre and radius in metres), of the layers in
  // `layerMask` (bit n for layer n).
  static std::vector<Collider*> OverlapSphere(glm::vec3 centre, float radius, unsigned layerMask = kAllLayers,
                                              QueryTriggers triggers = QueryTriggers::Collide);
  // Colliders touching the capsule around the segment from `point0` to `point1`; distances are
  // measured from the segment.
  static std::vector<Collider*> OverlapCapsule(glm::vec3 point0, glm::vec3 point1, float radius,
                                               unsigned layerMask = kAllLayers,
                                               QueryTriggers triggers = QueryTriggers::Collide);
  // The nearest collider the ray from `origin` along `direction` (any length, not zero) meets
  // within `maxDistance` metres. A ray that starts inside a collider does not hit it.
  static std::optional<RaycastHit> Raycast(glm::vec3 origin, glm::vec3 direction,
                                           float maxDistance = kInfinity, unsigned layerMask = kAllLayers,
                                           QueryTriggers triggers = QueryTriggers::Collide);
  // The nearest collider the ray meets within `maxDistance` for which `accept` holds (equal
  // distances: the older collider), with the same distance RaycastAll gives it. Allocates nothing:
  // for a test made every frame ("is a corner trigger on the path ahead?").
  static std::optional<RaycastHit> RaycastFirst(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                const std::function<bool(const Collider&)>& accept);
  // Every collider the ray meets, nearest first (one hit per collider).
  static std::vector<RaycastHit> RaycastAll(glm::vec3 origin, glm::vec3 direction,
                                            float maxDistance = kInfinity, unsigned layerMask = kAllLayers,
                                            QueryTriggers triggers = QueryTriggers::Collide);

  static glm::vec3 Gravity();
  static void SetGravity(glm::vec3 metresPerSecondSquared);
};

}  // namespace engine
