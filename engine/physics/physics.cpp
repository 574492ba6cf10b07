/*
 * Answers overlap and ray queries against the current physics world. Each query first syncs the
 * transforms, then runs a Bullet test whose callback maps the reported objects back to colliders
 * and filters them. Overlaps go through one shared helper and are sorted afterwards by a distance
 * measured per collider. Rays either gather one hit per collider and sort them, or keep a single
 * best hit as Bullet reports them. Both ray paths compute distance the same way and break ties by
 * collider id, so their answers agree.
 */
#include "engine/physics/physics.h"

#include <algorithm>
#include <cmath>

#include <glm/gtx/quaternion.hpp>

#include "engine/physics/bullet_bridge.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene_object.h"

namespace engine {

using namespace physics_detail;

namespace {

// Rays are cut at this length (metres) because Bullet needs an end point; far beyond any level.
constexpr float kLongestRay = 1.0e4f;

// Shared filter of the callbacks. The null, world and destroyed checks come before the collider's
// scene object is asked for its layer. With layer 3, a mask of 8 (1 << 3) passes and a mask of 7
// does not.
bool Accepts(const Collider* c, unsigned layerMask, QueryTriggers triggers) {
  if (c == nullptr || !c->InWorld() || c->IsDestroyed()) return false;
  if (triggers == QueryTriggers::Ignore && c->IsTrigger()) return false;
  int layer = c->GetSceneObject().Layer();
  // The range test must stay ahead of the shift, because shifting a 32-bit value by 32 or more, or
  // by a negative count, is undefined.
  return layer >= 0 && layer < 32 && (layerMask & (1u << layer)) != 0;
}

// Gathers the colliders a query shape touches.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  OverlapCallback(const btCollisionObject* query, unsigned layerMask, QueryTriggers triggers)
      : query(query), layerMask(layerMask), triggers(triggers) {
    m_collisionFilterGroup = kQueryGroup;
    m_collisionFilterMask = kBodyGroup | kStaticGroup;
  }
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int /*partA*/,
                           int indexA, const btCollisionObjectWrapper* b, int /*partB*/,
                           int indexB) override {
    // A positive distance is a gap between the shapes, so only touching or overlapping points
    // count.
    if (point.getDistance() > 0) return 0;
    // The query shape can be on either side of the contact; the collider is looked up from the
    // other side, with that side's child index.
    bool queryIsA = a->getCollisionObject() == query;
    Collider* c =
        queryIsA ? ColliderOf(b->getCollisionObject(), indexB) : ColliderOf(a->getCollisionObject(), indexA);
    // One collider can report several contact points, so the list is searched to keep it in there
    // once.
    if (Accepts(c, layerMask, triggers) && std::find(found.begin(), found.end(), c) == found.end())
      found.push_back(c);
    return 0;
  }
  const btCollisionObject* query;
  unsigned layerMask;
  QueryTriggers triggers;
  std::vector<Collider*> found;
};

// Keeps the nearest hit of every collider along a ray.
struct RayCallback : btCollisionWorld::RayResultCallback {
  RayCallback(unsigned layerMask, QueryTriggers triggers) : layerMask(layerMask), triggers(triggers) {
    m_collisionFilterGroup = kQueryGroup;
    m_collisionFilterMask = kBodyGroup | kStaticGroup;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    // Without shape info there is no child to name, and -1 is passed on instead.
    int child = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = ColliderOf(result.m_collisionObject, child);
    if (!Accepts(c, layerMask, triggers)) return m_closestHitFraction;
    // A local normal needs only the object's rotation, not its position, to become a world
    // direction.
    btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                          : result.m_collisionObject->getWorldTransform().getBasis() *
                                                result.m_hitNormalLocal;
    // A collider met more than once, such as a mesh crossed at two triangles, keeps its smallest
    // fraction: 0.6 followed by 0.2 leaves 0.2, in whichever order they arrive.
    auto same = std::find_if(hits.begin(), hits.end(), [&](const Hit& h) { return h.collider == c; });
    if (same == hits.end())
      hits.push_back({c, result.m_hitFraction, normal});
    else if (result.m_hitFraction < same->fraction)
      *same = {c, result.m_hitFraction, normal};
    m_collisionObject = result.m_collisionObject;  // tells Bullet something was hit
    return m_closestHitFraction;                   // keep looking: we want every collider
  }
  struct Hit {
    Collider* collider;
    btScalar fraction;
    btVector3 normal;
  };
  unsigned layerMask;
  QueryTriggers triggers;
  std::vector<Hit> hits;
};

// Keeps the nearest hit of the colliders a predicate accepts, ordered as RaycastAll orders them:
// by distance along a ray of `reach` metres, equal distances by the lower id.
struct FirstRayCallback : btCollisionWorld::RayResultCallback {
  // `accept` is kept by reference, so the function passed in must outlive the callback.
  FirstRayCallback(const std::function<bool(const Collider&)>& accept, float reach)
      : accept(accept), reach(reach) {
    m_collisionFilterGroup = kQueryGroup;
    m_collisionFilterMask = kBodyGroup | kStaticGroup;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    int child = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = ColliderOf(result.m_collisionObject, child);
    // Accepts runs first, so the predicate never sees a null, destroyed or out-of-world collider.
    // Layers and triggers are left to the predicate, which may be asked about the same collider
    // more than once.
    if (!Accepts(c, Physics::kAllLayers, QueryTriggers::Collide) || !accept(*c)) return m_closestHitFraction;
    // Kept while Bullet goes on (it may report a farther one later); the ray is not shortened,
    // so every collider is met as RaycastAll meets it.
    const float d = result.m_hitFraction * reach;
    // Compares metres rather than fractions, because RaycastAll sorts by this same product; two
    // fractions that round to one distance then tie here as well and the lower id wins.
    if (found == nullptr || d < distance || (d == distance && c->Id() < found->Id())) {
      found = c;
      distance = d;
      normal = normalInWorldSpace
                   ? result.m_hitNormalLocal
                   : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    }
    m_collisionObject = result.m_collisionObject;
    return m_closestHitFraction;
  }
  const std::function<bool(const Collider&)>& accept;
  float reach;
  Collider* found = nullptr;
  float distance = 0;
  btVector3 normal{0, 0, 0};
};

// Projects p onto the line and clamps to the ends. For a = (0,0,0), b = (4,0,0), p = (6,1,0), t is
// 24 / 16 = 1.5, clamped to 1, which gives b. A segment of zero length returns a instead of
// dividing by zero.
glm::vec3 ClosestOnSegment(glm::vec3 a, glm::vec3 b, glm::vec3 p) {
  glm::vec3 ab = b - a;
  float len2 = glm::dot(ab, ab);
  float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
  return a + ab * t;
}

// Nearest first, then by id; `distance` measures one collider.
template <class Distance>
void SortByDistance(std::vector<Collider*>& colliders, Distance&& distance) {
  // Distances are worked out once per collider up front, not again in each comparison of the sort.
  std::vector<std::pair<float, Collider*>> keyed;
  keyed.reserve(colliders.size());
  for (Collider* c : colliders) keyed.emplace_back(distance(*c), c);
  std::sort(keyed.begin(), keyed.end(), [](const auto& x, const auto& y) {
    return x.first != y.first ? x.first < y.first : x.second->Id() < y.second->Id();
  });
  for (std::size_t i = 0; i < keyed.size(); ++i) colliders[i] = keyed[i].second;
}

std::vector<Collider*> Overlap(btCollisionShape& shape, const btTransform& pose, unsigned layerMask,
                               QueryTriggers triggers) {
  PhysicsWorld& world = PhysicsWorld::Current();
  world.SyncTransforms();
  // The query object is never added to the world; it and the borrowed shape only have to live
  // until contactTest returns.
  btCollisionObject query;
  query.setCollisionShape(&shape);
  query.setWorldTransform(pose);
  OverlapCallback callback(&query, layerMask, triggers);
  world.Bullet().contactTest(&query, callback);
  // `found` is a member, not a local variable, so without std::move the return would copy the
  // vector.
  return std::move(callback.found);
}

}  // namespace

std::vector<Collider*> Physics::OverlapSphere(glm::vec3 centre, float radius, unsigned layerMask,
                                              QueryTriggers triggers) {
  btSphereShape sphere(std::max(radius, 0.f));
  auto found = Overlap(sphere, ToBt(centre, glm::quat(1, 0, 0, 0)), layerMask, triggers);
  // This distance only sets the order; Bullet's contact test has already decided what overlaps. A
  // MeshCollider answers ClosestPoint from its bounds, so its place in the order can differ from
  // that of its real surface.
  SortByDistance(found, [&](const Collider& c) { return glm::length(c.ClosestPoint(centre) - centre); });
  return found;
}

std::vector<Collider*> Physics::OverlapCapsule(glm::vec3 point0, glm::vec3 point1, float radius,
                                               unsigned layerMask, QueryTriggers triggers) {
  glm::vec3 axis = point1 - point0;
  float length = glm::length(axis);
  // Bullet's capsule runs along its y axis: turn y onto the segment.
  glm::quat rotation(1, 0, 0, 0);
  // Coinciding end points have no direction to normalise, so the identity rotation stays and the
  // capsule acts as a sphere.
  if (length > 0) rotation = glm::rotation(glm::vec3(0, 1, 0), axis / length);
  // Bullet's capsule height is the distance between the two cap centres, so the segment length
  // goes in as it is: length 4 with radius 0.5 spans 5 metres in all.
  btCapsuleShape capsule(std::max(radius, 0.f), length);
  auto found = Overlap(capsule, ToBt((point0 + point1) * 0.5f, rotation), layerMask, triggers);
  SortByDistance(found, [&](const Collider& c) {
    // Approximate for long segments: the collider's point nearest to the segment point nearest
    // its bounds' centre.
    glm::vec3 onSegment = ClosestOnSegment(point0, point1, c.GetBounds().center);
    return glm::length(c.ClosestPoint(onSegment) - onSegment);
  });
  return found;
}

std::vector<RaycastHit> Physics::RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                            unsigned layerMask, QueryTriggers triggers) {
  std::vector<RaycastHit> out;
  float length = glm::length(direction);
  // Written as negated comparisons so that NaN is turned away together with zero and negative
  // values.
  if (!(length > 0) || !(maxDistance > 0)) return out;
  PhysicsWorld& world = PhysicsWorld::Current();
  world.SyncTransforms();
  glm::vec3 unit = direction / length;
  // The default infinite distance becomes kLongestRay here, which keeps the end point finite.
  float reach = std::min(maxDistance, kLongestRay);
  btVector3 from = ToBt(origin), to = ToBt(origin + unit * reach);
  RayCallback callback(layerMask, triggers);
  world.Bullet().rayTest(from, to, callback);
  out.reserve(callback.hits.size());
  for (const auto& hit : callback.hits) {
    RaycastHit h;
    // Fractions run from 0 to 1 along the cut ray, so they scale by `reach`, not by maxDistance:
    // 0.25 of a 20 metre reach is 5 metres.
    h.distance = hit.fraction * reach;
    h.point = origin + unit * h.distance;
    h.normal = glm::normalize(ToGlm(hit.normal));
    h.collider = hit.collider;
    h.rigidBody = hit.collider->AttachedRigidBody();
    out.push_back(h);
  }
  std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
    return a.distance != b.distance ? a.distance < b.distance : a.collider->Id() < b.collider->Id();
  });
  return out;
}

// Mirrors the checks and set-up of RaycastAll, which must stay in step for both to report the same
// distances. The predicate runs inside rayTest, while Bullet is still walking the ray.
std::optional<RaycastHit> Physics::RaycastFirst(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                const std::function<bool(const Collider&)>& accept) {
  float length = glm::length(direction);
  if (!(length > 0) || !(maxDistance > 0)) return std::nullopt;
  PhysicsWorld& world = PhysicsWorld::Current();
  world.SyncTransforms();
  glm::vec3 unit = direction / length;
  float reach = std::min(maxDistance, kLongestRay);
  FirstRayCallback callback(accept, reach);
  world.Bullet().rayTest(ToBt(origin), ToBt(origin + unit * reach), callback);
  if (callback.found == nullptr) return std::nullopt;
  RaycastHit h;
  h.distance = callback.distance;
  h.point = origin + unit * h.distance;
  h.normal = glm::normalize(ToGlm(callback.normal));
  h.collider = callback.found;
  h.rigidBody = callback.found->AttachedRigidBody();
  return h;
}

std::optional<RaycastHit> Physics::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                           unsigned layerMask, QueryTriggers triggers) {
  // RaycastAll has already sorted by distance and id, so the front element is the nearest hit.
  auto hits = RaycastAll(origin, direction, maxDistance, layerMask, triggers);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

// The current world is looked up at each call, here and in SetGravity; no value is cached in this
// class.
glm::vec3 Physics::Gravity() {
  return PhysicsWorld::Current().Gravity();
}

void Physics::SetGravity(glm::vec3 metresPerSecondSquared) {
  PhysicsWorld::Current().SetGravity(metresPerSecondSquared);
}

}  // namespace engine
