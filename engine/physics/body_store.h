#pragma once
// Internal to engine/physics: the memory of a world's Bullet rigid bodies, side by side in blocks.
//
// Bullet walks every moving body several times a step (forces, damping, integration, bounds).
// Allocated one by one, each body would sit between the scene objects and components made with
// it, and those walks would miss the cache far more often than in a world built of bodies alone.
// Freed places are reused first, so a body rebuilt in place (new mass, shape or kinematic flag)
// keeps its neighbours.
#include <cstddef>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/rigid_body.h"

namespace engine {

class BodyStore {
 public:
  BodyStore() = default;
  BodyStore(const BodyStore&) = delete;
  BodyStore& operator=(const BodyStore&) = delete;
  ~BodyStore();

  // A new body built from `info`; it gives its place back when the pointer lets go of it. Every
  // body must be gone before the store is.
  BulletBodyPtr Create(const btRigidBody::btRigidBodyConstructionInfo& info);

 private:
  friend struct BulletBodyDeleter;
  void Release(btRigidBody* body);

  // 64 bodies of about 700 bytes: 44 KiB a block, so a small level needs one or two.
  static constexpr std::size_t kBlockBodies = 64;
  struct Place {
    alignas(btRigidBody) unsigned char bytes[sizeof(btRigidBody)];
  };
  std::vector<std::unique_ptr<Place[]>> blocks_;
  std::vector<Place*> free_;  // next one to use at the back
  std::size_t live_ = 0;
};

}  // namespace engine
