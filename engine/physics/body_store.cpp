/*
 * Hands out places for rigid bodies from blocks that stay put until the store goes, so a body's
 * address holds as more blocks are added. Create builds a body in a free place, and the returned
 * pointer's deleter leads back to Release, which destroys it and frees the place.
 */
#include "engine/physics/body_store.h"

#include <cassert>
#include <new>

namespace engine {

BodyStore::~BodyStore() {
  assert(live_ == 0 && "every rigid body must leave the world before the world goes");
}

BulletBodyPtr BodyStore::Create(const btRigidBody::btRigidBodyConstructionInfo& info) {
  if (free_.empty()) {
    blocks_.push_back(std::make_unique<Place[]>(kBlockBodies));
    Place* block = blocks_.back().get();
    // In reverse, so that bodies made one after another lie in address order.
    for (std::size_t i = kBlockBodies; i > 0; --i) free_.push_back(&block[i - 1]);
  }
  Place* place = free_.back();
  free_.pop_back();
  auto* body = ::new (static_cast<void*>(place->bytes)) btRigidBody(info);
  ++live_;
  return BulletBodyPtr(body, BulletBodyDeleter{this});
}

void BodyStore::Release(btRigidBody* body) {
  body->~btRigidBody();
  // The bytes are the first and only member of Place, so the body's address is also its place's.
  free_.push_back(reinterpret_cast<Place*>(body));
  --live_;
}

void BulletBodyDeleter::operator()(btRigidBody* body) const {
  if (body != nullptr) store->Release(body);
}

}  // namespace engine
