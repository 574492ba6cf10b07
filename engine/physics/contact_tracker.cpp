#include "engine/physics/contact_tracker.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <limits>
#include <string>

#include "engine/core/type_name.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/bullet_bridge.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/handler_calls.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {

using physics_detail::FastColliderOf;
using physics_detail::ToGlm;

namespace {

// Solid colliders count as touching up to this gap (metres), so that a body resting on the ground
// does not flicker between touching and not as the solver settles it; triggers need overlap.
constexpr float kContactOffset = 0.01f;

// How many manifolds ahead of the one being read their colliders are fetched: far enough for
// memory to answer, near enough that they are still cached when their turn comes.
constexpr int kPrefetchAhead = 3;

// Numbers for ContactTracker::listenerCheck_, unique across every tracker of the process, so that a
// collider's remembered answer can never be taken for a later stretch or another world's.
std::uint64_t NextListenerCheck() {
  static std::atomic<std::uint64_t> last{0};
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

bool InPlay(const Collider& c) {
  return c.InWorld() && !c.IsDestroyed();
}

// The transform and our own colliders and bodies have no physics handlers (a subclass has a
// name of its own and is called). Skipping them keeps a pile of debris nearly free.
bool MayListen(const Component& c) {
  static const std::array<const std::string*, 6> silent = {
      &TypeName<Transform>(),       &TypeName<BoxCollider>(),  &TypeName<SphereCollider>(),
      &TypeName<CapsuleCollider>(), &TypeName<MeshCollider>(), &TypeName<RigidBody>()};
  return std::find(silent.begin(), silent.end(), &c.TypeName()) == silent.end();
}

bool AnyListener(const SceneObject& object) {
  for (const auto& c : object.Components())
    if (MayListen(*c) && c->IsActiveAndEnabled()) return true;
  return false;
}

// Every live component of `object`, in component order. Components added by a handler wait for
// the next notification.
template <class F>
void ForEachLive(SceneObject& object, F&& call) {
  const auto& components = object.Components();
  const std::size_t count = components.size();
  for (std::size_t i = 0; i < count && i < components.size(); ++i) {
    Component* c = components[i].get();
    if (MayListen(*c) && c->IsActiveAndEnabled()) call(*c);
  }
}

}  // namespace

ContactTracker::ContactTracker() {
  constexpr std::size_t kPairs = 256, kPoints = 1024;
  previous_.reserve(kPairs);
  next_.reserve(kPairs);
  current_.reserve(kPairs);
  order_.reserve(kPairs);
  points_.reserve(kPoints);
  flipped_.reserve(kPoints / 4);
}

void ContactTracker::PrefetchCollider(const btCollisionObject* object) {
  if (object->getUserIndex() == physics_detail::kColliderObject)
    static_cast<const Collider*>(object->getUserPointer())->PrefetchForContacts();
}

void ContactTracker::Collect(btCollisionWorld& world) {
  current_.clear();
  order_.clear();
  points_.clear();
  btDispatcher& dispatcher = *world.getDispatcher();
  const int manifolds = dispatcher.getNumManifolds();
  std::uint64_t largestId = 0;
  for (int m = 0; m < manifolds; ++m) {
    if (m + kPrefetchAhead < manifolds) {
      const btPersistentManifold& later = *dispatcher.getManifoldByIndexInternal(m + kPrefetchAhead);
      PrefetchCollider(later.getBody0());
      PrefetchCollider(later.getBody1());
    }
    const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(m);
    const int count = manifold.getNumContacts();
    if (count == 0) continue;
    // One manifold joins one pair of shapes; its first point names the child shapes.
    const btManifoldPoint& first = manifold.getContactPoint(0);
    Collider* c0 = FastColliderOf(manifold.getBody0(), first.m_index0);
    Collider* c1 = FastColliderOf(manifold.getBody1(), first.m_index1);
    if (c0 == nullptr || c1 == nullptr || c0 == c1) continue;
    const bool trigger = c0->IsTrigger() || c1->IsTrigger();
    const bool lowIs0 = c0->Id() < c1->Id();
    Collider* low = lowIs0 ? c0 : c1;
    Collider* high = lowIs0 ? c1 : c0;

    const auto start = static_cast<std::uint32_t>(points_.size());
    glm::vec3 impulse(0.f);
    for (int p = 0; p < count; ++p) {
      const btManifoldPoint& point = manifold.getContactPoint(p);
      const float distance = point.getDistance();
      if (trigger ? distance >= 0 : distance > kContactOffset) continue;
      // Bullet's normal points from body 1 towards body 0.
      glm::vec3 normal = ToGlm(point.m_normalWorldOnB);
      if (!lowIs0) normal = -normal;
      glm::vec3 where = (ToGlm(point.getPositionWorldOnA()) + ToGlm(point.getPositionWorldOnB())) * 0.5f;
      points_.push_back({where, normal, distance, low, high});
      impulse += normal * point.getAppliedImpulse();
    }
    if (points_.size() == start) continue;
    Pair pair;
    pair.lowId = low->Id();
    pair.highId = high->Id();
    pair.low = low;
    pair.high = high;
    pair.trigger = trigger;
    pair.firstPoint = start;
    pair.pointCount = static_cast<std::uint32_t>(points_.size()) - start;
    pair.impulse = impulse;
    largestId = std::max(largestId, pair.highId);
    current_.push_back(pair);
  }
  SortPairs(largestId);
}

void ContactTracker::SortPairs(std::uint64_t largestId) {
  const bool narrow = largestId <= std::numeric_limits<std::uint32_t>::max();
  for (std::size_t i = 0; i < current_.size(); ++i) {
    const Pair& pair = current_[i];
    const auto index = static_cast<std::uint32_t>(i);
    order_.push_back(narrow ? Key{pair.lowId << 32 | pair.highId, 0, index}
                            : Key{pair.lowId, pair.highId, index});
  }
  std::sort(order_.begin(), order_.end());
  // Two manifolds for one pair of colliders (rare): the first one speaks for the pair.
  order_.erase(
      std::unique(order_.begin(), order_.end(), [](const Key& a, const Key& b) { return a.SamePair(b); }),
      order_.end());
}

void ContactTracker::Notify() {
  listenerCheck_ = NextListenerCheck();  // the game ran since the last pass
  next_.clear();
  std::size_t i = 0, j = 0;
  while (i < previous_.size() || j < order_.size()) {
    if (j == order_.size() || (i < previous_.size() && previous_[i].pair < current_[order_[j].index])) {
      Deliver(previous_[i++].pair, Event::Exit);
    } else if (i == previous_.size() || current_[order_[j].index] < previous_[i].pair) {
      // A pair whose collider left during earlier handlers of this step never enters.
      const Pair& pair = current_[order_[j++].index];
      if (!InPlay(*pair.low) || !InPlay(*pair.high)) continue;
      next_.push_back({pair, std::static_pointer_cast<Collider>(pair.low->shared_from_this()),
                       std::static_pointer_cast<Collider>(pair.high->shared_from_this())});
      Deliver(pair, Event::Enter);
    } else {
      // Still touching. If a collider has just left, the pair is kept so its exit follows.
      const Pair& pair = current_[order_[j++].index];
      Kept& kept = previous_[i++];
      next_.push_back({pair, std::move(kept.low), std::move(kept.high)});
      if (InPlay(*pair.low) && InPlay(*pair.high)) Deliver(pair, Event::Stay);
    }
  }
  previous_.swap(next_);
  next_.clear();  // lets go of the colliders of pairs that exited
  current_.clear();
  order_.clear();
}

void ContactTracker::Deliver(const Pair& pair, Event event) {
  Collider& low = *pair.low;
  Collider& high = *pair.high;
  const bool lowListens = HasListener(low);
  const bool highListens = HasListener(high);
  if (!lowListens && !highListens) return;
  listenerCheck_ = NextListenerCheck();  // the handlers below may change who listens
  if (pair.trigger) {
    auto send = [event](Component& c, Collider& other) {
      switch (event) {
        case Event::Enter:
          HandlerCalls::TriggerEnter(c, other);
          break;
        case Event::Stay:
          HandlerCalls::TriggerStay(c, other);
          break;
        case Event::Exit:
          HandlerCalls::TriggerExit(c, other);
          break;
      }
    };
    ForEachLive(low.GetSceneObject(), [&](Component& c) { send(c, high); });
    ForEachLive(high.GetSceneObject(), [&](Component& c) { send(c, low); });
    return;
  }

  Collision fromLow{&low, &high, high.AttachedRigidBody(), {}, pair.impulse};
  Collision fromHigh{&high, &low, low.AttachedRigidBody(), {}, -pair.impulse};
  if (event != Event::Exit) {
    fromLow.contacts = std::span<const ContactPoint>(points_.data() + pair.firstPoint, pair.pointCount);
    if (highListens) {
      flipped_.assign(fromLow.contacts.begin(), fromLow.contacts.end());
      for (ContactPoint& p : flipped_) {
        p.normal = -p.normal;
        std::swap(p.thisCollider, p.otherCollider);
      }
      fromHigh.contacts = flipped_;
    }
  } else {
    fromLow.impulse = fromHigh.impulse = glm::vec3(0.f);
  }
  auto send = [event](Component& c, const Collision& collision) {
    switch (event) {
      case Event::Enter:
        HandlerCalls::CollisionEnter(c, collision);
        break;
      case Event::Stay:
        HandlerCalls::CollisionStay(c, collision);
        break;
      case Event::Exit:
        HandlerCalls::CollisionExit(c, collision);
        break;
    }
  };
  if (lowListens) ForEachLive(low.GetSceneObject(), [&](Component& c) { send(c, fromLow); });
  if (highListens) ForEachLive(high.GetSceneObject(), [&](Component& c) { send(c, fromHigh); });
}

bool ContactTracker::HasListener(Collider& collider) {
  if (collider.listenerCheck_ != listenerCheck_) {
    collider.listenerCheck_ = listenerCheck_;
    collider.hasListener_ = AnyListener(collider.GetSceneObject());
  }
  return collider.hasListener_;
}

void ContactTracker::Clear() {
  previous_.clear();
  current_.clear();
  order_.clear();
  next_.clear();
  points_.clear();
  flipped_.clear();
}

}  // namespace engine
