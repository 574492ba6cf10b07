#pragma once
// Turns the touching pairs of each physics step into enter, stay and exit notifications.
//
// Each step the pairs that touch are collected and sorted by their colliders' ids, compared with
// the previous step's, and delivered in that order: a new pair enters, a kept one stays, a lost
// one exits. A pair keeps both colliders' memory alive until its exit is delivered, so an exit
// can name a collider whose object was destroyed.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/collision.h"

class btCollisionObject;
class btCollisionWorld;

namespace engine {

class Collider;

class ContactTracker {
 public:
  // Room for the pairs of a busy level (debris after several breaks) from the start, so the lists
  // do not grow, one allocation at a time, in the frames after the first breaks.
  ContactTracker();
  // Reads the touching pairs from the world's contact manifolds after a step.
  void Collect(btCollisionWorld& world);
  // Sends the notifications. Handlers may disable colliders, deactivate or destroy objects and
  // add new ones; a pair whose collider left the world before its turn is not entered.
  void Notify();
  // Forgets every pair without notifying (the world is going away).
  void Clear();
  std::size_t PairCount() const { return previous_.size(); }

 private:
  // A pair found touching in this step (plain data, cheap to sort).
  struct Pair {
    std::uint64_t lowId = 0, highId = 0;
    Collider* low = nullptr;  // the one with the smaller id
    Collider* high = nullptr;
    bool trigger = false;
    std::uint32_t firstPoint = 0, pointCount = 0;  // into points_, seen from `low`
    glm::vec3 impulse{0.f};                        // on `low`, N·s
    bool operator<(const Pair& o) const { return lowId != o.lowId ? lowId < o.lowId : highId < o.highId; }
  };
  // What this step's pairs are sorted by: 24 bytes instead of the whole record, ordered as
  // (low id, high id). When every id fits in 32 bits (nearly always) both sit in `first` and one
  // comparison settles almost every pair. `index` (into current_, manifold order) breaks ties, so
  // of two manifolds for one pair the first one counts.
  struct Key {
    std::uint64_t first = 0, second = 0;
    std::uint32_t index = 0;
    bool SamePair(const Key& o) const { return first == o.first && second == o.second; }
    bool operator<(const Key& o) const {
      if (first != o.first) return first < o.first;
      return second != o.second ? second < o.second : index < o.index;
    }
  };
  // A pair that was touching after the last step, holding both colliders until its exit.
  struct Kept {
    Pair pair;
    std::shared_ptr<Collider> low, high;
  };
  enum class Event { Enter, Stay, Exit };
  static void PrefetchCollider(const btCollisionObject* object);
  bool HasListener(Collider& collider);
  void SortPairs(std::uint64_t largestId);
  void Deliver(const Pair& pair, Event event);

  // Renewed at each notification pass and before each handler run. Between two handler runs nothing
  // can change who listens, so each collider's answer is looked up once per stretch (most pairs,
  // debris on the ground, have no handlers at all).
  std::uint64_t listenerCheck_ = 0;
  std::vector<Kept> previous_;         // sorted
  std::vector<Kept> next_;             // scratch while notifying: becomes previous_
  std::vector<Pair> current_;          // this step's, in manifold order
  std::vector<Key> order_;             // by collider ids, one per pair of colliders
  std::vector<ContactPoint> points_;   // this step's contact points, seen from each pair's low side
  std::vector<ContactPoint> flipped_;  // scratch: the same points seen from the high side
};

}  // namespace engine
