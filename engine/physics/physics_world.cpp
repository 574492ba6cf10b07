#include "engine/physics/physics_world.h"

#include <algorithm>
#include <limits>

#include "engine/physics/body_store.h"
#include "engine/physics/bullet_bridge.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {

using namespace physics_detail;

namespace {

// Solver passes per step; fixed so that a run repeats exactly.
constexpr int kSolverIterations = 10;

// Keeps the colliders of one rigid body (its shape, its triggers, its children's colliders) from
// pairing with each other, on top of the group masks.
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0 ||
        (b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0)
      return false;
    int keyA = static_cast<const btCollisionObject*>(a->m_clientObject)->getUserIndex2();
    int keyB = static_cast<const btCollisionObject*>(b->m_clientObject)->getUserIndex2();
    return keyA == 0 || keyA != keyB;
  }
};

// Top-level objects (most colliders) read and write their local values directly: the world
// getters would walk an empty parent chain for each of them every step.
glm::vec3 WorldPosition(const Transform& t) {
  return t.Parent() == nullptr ? t.LocalPosition() : t.Position();
}
glm::quat WorldRotation(const Transform& t) {
  return t.Parent() == nullptr ? t.LocalRotation() : t.Rotation();
}
glm::vec3 WorldScale(const Transform& t) {
  return glm::abs(t.Parent() == nullptr ? t.LocalScale() : t.LossyScale());
}

}  // namespace

PhysicsWorld::PhysicsWorld()
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       configuration_.get())),
      pairFilter_(std::make_unique<PairFilter>()),
      bodyStore_(std::make_unique<BodyStore>()) {
  world_->setGravity(ToBt(gravity_));
  world_->getSolverInfo().m_numIterations = kSolverIterations;
  // Sleeping and static objects keep their boxes; we refresh a static one when its transform moves.
  world_->setForceUpdateAllAabbs(false);
  world_->getPairCache()->setOverlapFilterCallback(pairFilter_.get());
}

PhysicsWorld::~PhysicsWorld() {
  Shutdown();
}

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
  return engine.Physics();
}

void PhysicsWorld::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  contacts_.Clear();
  // Everything leaves; the components stay usable but take no further part.
  for (RigidBody* body : bodies_) {
    world_->removeRigidBody(body->body_.get());
    body->body_.reset();
    body->compound_.reset();
    for (Collider* member : body->members_) {
      member->world_ = nullptr;
      member->body_ = nullptr;
      member->member_ = false;
    }
    body->members_.clear();
    body->world_ = nullptr;
  }
  for (Collider* collider : standalone_) {
    world_->removeCollisionObject(collider->object_.get());
    collider->object_.reset();
    collider->world_ = nullptr;
    collider->body_ = nullptr;
  }
  bodies_.clear();
  standalone_.clear();
}

void PhysicsWorld::SetGravity(glm::vec3 gravity) {
  gravity_ = gravity;
  world_->setGravity(ToBt(gravity));
  for (RigidBody* body : bodies_)
    if (body->useGravity_ && !body->kinematic_) {
      body->body_->setGravity(ToBt(gravity));
      body->body_->activate(true);
    }
}

int PhysicsWorld::SolverIterations() const {
  return world_->getSolverInfo().m_numIterations;
}

void PhysicsWorld::SetSolverIterations(int iterations) {
  world_->getSolverInfo().m_numIterations = std::max(iterations, 1);
}

// ---------------------------------------------------------------- the step

// The sync and write-back loops read, for each entry, a component and then its object's transform:
// separate allocations that the processor cannot guess. Ask for the component a few entries
// ahead and, once it is there, for its transform.
template <class T>
void PhysicsWorld::PrefetchAhead(const std::vector<T*>& list, std::size_t i) {
  constexpr std::size_t kComponentAhead = 8, kTransformAhead = 4;
  if (i + kComponentAhead < list.size()) {
    const char* component = reinterpret_cast<const char*>(list[i + kComponentAhead]);
    for (std::size_t line = 0; line < sizeof(T); line += 64) __builtin_prefetch(component + line);
  }
  if (i + kTransformAhead < list.size()) __builtin_prefetch(list[i + kTransformAhead]->transform_);
}

void PhysicsWorld::PhysicsStep(double dt) {
  if (shutDown_) return;
  // Every engine has a world from the start; one with nothing in it and no pair left to end
  // costs nothing per step.
  if (bodies_.empty() && standalone_.empty() && contacts_.PairCount() == 0) return;
  SyncTransforms();            // moved static and kinematic colliders, teleported bodies
  Simulate(dt);                // one Bullet step
  WriteBackBodies();           // moving bodies put their objects where they went
  contacts_.Collect(*world_);  // the pairs that touch now
  contacts_.Notify();          // enter, stay and exit handlers
}

void PhysicsWorld::Simulate(double dt) {
  // No sub-stepping: the engine already calls us once per fixed step.
  world_->stepSimulation(static_cast<btScalar>(dt), 0);
}

void PhysicsWorld::SyncTransforms() {
  if (shutDown_) return;
  // Index loops: a rebuild (scale change) may move entries but never adds or drops any.
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    PrefetchAhead(bodies_, i);
    SyncBody(*bodies_[i]);
  }
  for (std::size_t i = 0; i < standalone_.size(); ++i) {
    PrefetchAhead(standalone_, i);
    SyncStandalone(*standalone_[i]);
  }
}

void PhysicsWorld::SyncBody(RigidBody& body) {
  const Transform& t = *body.transform_;
  // Every member's shape was built for shapeScale_ (see RebuildBody); a body without colliders has
  // no shape to rebuild.
  if (!body.members_.empty() && WorldScale(t) != body.shapeScale_) {
    RebuildBody(body);
    return;
  }
  glm::vec3 position = WorldPosition(t);
  glm::quat rotation = WorldRotation(t);
  if (position == body.writtenPosition_ && rotation == body.writtenRotation_) return;
  body.writtenPosition_ = position;
  body.writtenRotation_ = rotation;
  btTransform pose = ToBt(position, rotation);
  // A kinematic body gets only its new pose: Bullet derives its velocity from the previous one,
  // so it pushes what it moves into. A moving body put somewhere by hand is teleported.
  body.body_->setWorldTransform(pose);
  if (!body.kinematic_) {
    body.body_->setInterpolationWorldTransform(pose);
    body.body_->activate(true);
  }
  world_->updateSingleAabb(body.body_.get());
}

void PhysicsWorld::SyncStandalone(Collider& collider) {
  const Transform& t = *collider.transform_;
  // Under a parent the world pose is a walk up the chain: skipped while the world matrix is the
  // one the last sync saw (any change here or above makes a new one). A top-level transform's
  // pose is its local values, cheaper to compare than to ask for the matrix.
  const bool parented = t.Parent() != nullptr;
  const std::uint32_t version = parented ? t.WorldVersion() : 0;
  if (parented && collider.synced_ && version == collider.syncedVersion_ &&
      t.Parent() == collider.placedParent_)
    return;
  collider.synced_ = false;
  if (collider.builtScale_ != WorldScale(t)) {
    RebuildCollider(collider);
    return;
  }
  if (t.Parent() != collider.placedParent_) {
    RigidBody* attach = LiveBodyAbove(collider);
    if (attach != collider.body_) {
      PlaceStandalone(collider, attach);
      return;
    }
    collider.placedParent_ = t.Parent();
  }
  collider.synced_ = parented;
  collider.syncedVersion_ = version;
  glm::vec3 position = WorldPosition(t);
  glm::quat rotation = WorldRotation(t);
  if (position == collider.placedPosition_ && rotation == collider.placedRotation_) return;
  collider.placedPosition_ = position;
  collider.placedRotation_ = rotation;
  collider.object_->setWorldTransform(ToBt(collider.WorldCentre(), rotation));
  world_->updateSingleAabb(collider.object_.get());
}

void PhysicsWorld::WriteBackBodies() {
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    PrefetchAhead(bodies_, i);
    RigidBody* body = bodies_[i];
    if (body->kinematic_) continue;
    bool awake = body->body_->isActive();
    // The step that sends a body to sleep still moved it.
    if (!awake && !body->wasAwake_) continue;
    body->wasAwake_ = awake;
    const btTransform& pose = body->body_->getWorldTransform();
    Transform& t = *body->transform_;
    if (t.Parent() == nullptr) {
      t.SetLocalPosition(ToGlm(pose.getOrigin()));
      t.SetLocalRotation(ToGlm(pose.getRotation()));
    } else {
      t.SetPosition(ToGlm(pose.getOrigin()));
      t.SetRotation(ToGlm(pose.getRotation()));
    }
    // What the transform reports back, so a hand-made move is told apart from our own write.
    body->writtenPosition_ = WorldPosition(t);
    body->writtenRotation_ = WorldRotation(t);
  }
}

// ---------------------------------------------------------------- membership

RigidBody* PhysicsWorld::LiveBodyOn(const SceneObject& object) const {
  // Through the components themselves: GetComponents would make a list on every call.
  for (const auto& c : object.Components())
    if (auto* body = detail::ComponentAs<RigidBody>(*c); body && !c->IsDestroyed() && body->world_ == this)
      return body;
  return nullptr;
}

RigidBody* PhysicsWorld::LiveBodyAbove(const Collider& collider) const {
  for (const Transform* t = &collider.GetTransform(); t != nullptr; t = t->Parent())
    if (RigidBody* body = LiveBodyOn(t->GetSceneObject())) return body;
  return nullptr;
}

void PhysicsWorld::EnsureShape(Collider& collider, glm::vec3 scale, bool dynamic) {
  if (collider.shape_ && collider.builtScale_ == scale && collider.builtDynamic_ == dynamic) return;
  collider.shape_ = collider.BuildShape(scale, dynamic);
  collider.builtScale_ = scale;
  collider.builtDynamic_ = dynamic;
}

void PhysicsWorld::AddCollider(Collider& collider) {
  if (shutDown_ || collider.world_ != nullptr) return;
  collider.world_ = this;
  collider.transform_ = &collider.GetTransform();
  RigidBody* own = LiveBodyOn(collider.GetSceneObject());
  if (own != nullptr && !collider.trigger_) {
    RebuildBody(*own);
  } else {
    PlaceStandalone(collider, own != nullptr ? own : LiveBodyAbove(collider));
  }
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
  if (collider.world_ != this) return;
  collider.world_ = nullptr;
  if (collider.member_) {
    RigidBody* body = collider.body_;
    collider.member_ = false;
    collider.body_ = nullptr;
    RebuildBody(*body);
  } else {
    RemoveStandalone(collider);
  }
  collider.body_ = nullptr;
}

void PhysicsWorld::RebuildCollider(Collider& collider) {
  if (collider.world_ != this) return;
  RemoveCollider(collider);
  AddCollider(collider);
}

void PhysicsWorld::PlaceStandalone(Collider& collider, RigidBody* attach) {
  if (collider.object_)
    world_->removeCollisionObject(collider.object_.get());
  else {
    collider.slot_ = standalone_.size();
    standalone_.push_back(&collider);
  }
  const Transform& t = collider.GetTransform();
  EnsureShape(collider, WorldScale(t), false);
  collider.body_ = attach;
  collider.member_ = false;
  collider.placedPosition_ = WorldPosition(t);
  collider.placedRotation_ = WorldRotation(t);
  collider.placedParent_ = t.Parent();
  collider.synced_ = false;

  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(collider.shape_.get());
  object->setWorldTransform(ToBt(collider.WorldCentre(), collider.placedRotation_));
  object->setUserPointer(&collider);
  object->setUserIndex(kColliderObject);
  object->setUserIndex2(attach != nullptr ? attach->key_ : 0);
  object->setFriction(kFriction);
  object->setRestitution(kRestitution);
  int flags = object->getCollisionFlags();
  if (collider.trigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  if (attach != nullptr) {
    // Moves with its body: checked against static colliders every step.
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    object->setActivationState(DISABLE_DEACTIVATION);
  } else {
    flags |= btCollisionObject::CF_STATIC_OBJECT;
    object->setActivationState(ISLAND_SLEEPING);  // as Bullet keeps its own static bodies
  }
  object->setCollisionFlags(flags);
  bool moving = attach != nullptr;
  world_->addCollisionObject(object.get(), moving ? kBodyGroup : kStaticGroup,
                             moving ? kBodyMask : kStaticMask);
  collider.object_ = std::move(object);
}

void PhysicsWorld::RemoveStandalone(Collider& collider) {
  if (!collider.object_) return;
  world_->removeCollisionObject(collider.object_.get());
  collider.object_.reset();
  std::size_t slot = collider.slot_;
  standalone_[slot] = standalone_.back();
  standalone_[slot]->slot_ = slot;
  standalone_.pop_back();
}

void PhysicsWorld::AddBody(RigidBody& body) {
  if (shutDown_ || body.world_ != nullptr) return;
  body.world_ = this;
  body.transform_ = &body.GetTransform();
  body.key_ = nextKey_;
  nextKey_ = nextKey_ == std::numeric_limits<int>::max() ? 1 : nextKey_ + 1;
  body.slot_ = bodies_.size();
  bodies_.push_back(&body);
  RebuildBody(body);
  ReattachBelow(body);
}

void PhysicsWorld::RemoveBody(RigidBody& body) {
  if (body.world_ != this) return;
  TakeOutOfBullet(body);
  body.world_ = nullptr;
  std::size_t slot = body.slot_;
  bodies_[slot] = bodies_.back();
  bodies_[slot]->slot_ = slot;
  bodies_.pop_back();
  // Its shape's colliders become static, or move with a body further up.
  std::vector<Collider*> members = std::move(body.members_);
  body.members_.clear();
  for (Collider* member : members) {
    member->member_ = false;
    PlaceStandalone(*member, LiveBodyAbove(*member));
  }
  ReattachBelow(body);
}

namespace {

// The colliders of `object` and of everything below it, inactive ones too, in the order of
// GetComponentsInChildren (the object's own first, then each child's depth first), without
// making a list. `visit` must not add or remove components or children.
template <class Visit>
void ForEachColliderBelow(const SceneObject& object, Visit&& visit) {
  for (const auto& c : object.Components())
    if (auto* collider = detail::ComponentAs<Collider>(*c); collider && !c->IsDestroyed()) visit(*collider);
  for (const Transform* child : object.GetTransform().Children())
    ForEachColliderBelow(child->GetSceneObject(), visit);
}

}  // namespace

void PhysicsWorld::ReattachBelow(RigidBody& body) {
  ForEachColliderBelow(body.GetSceneObject(), [&](Collider& collider) {
    if (collider.world_ != this || collider.member_) return;
    RigidBody* attach = LiveBodyAbove(collider);
    if (collider.body_ != attach) PlaceStandalone(collider, attach);
  });
}

void PhysicsWorld::TakeOutOfBullet(RigidBody& body) {
  // The velocities live on in the component, so a rebuilt body moves on as before.
  if (body.body_) {
    body.velocity_ = ToGlm(body.body_->getLinearVelocity());
    body.angularVelocity_ = ToGlm(body.body_->getAngularVelocity());
    world_->removeRigidBody(body.body_.get());
    body.body_.reset();
  }
  body.compound_.reset();
}

void PhysicsWorld::RebuildBody(RigidBody& body) {
  if (body.world_ != this) return;
  TakeOutOfBullet(body);

  // The shape: every solid collider on the body's object, in component order.
  const Transform& t = body.GetTransform();
  glm::vec3 scale = WorldScale(t);
  body.shapeScale_ = scale;
  bool dynamic = !body.kinematic_;
  for (Collider* old : body.members_) old->member_ = false;
  body.members_.clear();
  for (const auto& component : body.GetSceneObject().Components()) {
    auto* collider = detail::ComponentAs<Collider>(*component);
    if (collider == nullptr || component->IsDestroyed()) continue;
    if (collider->world_ != this || collider->trigger_) continue;
    RemoveStandalone(*collider);
    EnsureShape(*collider, scale, dynamic);
    collider->member_ = true;
    collider->body_ = &body;
    body.members_.push_back(collider);
  }
  btCollisionShape* shape = nullptr;
  if (body.members_.size() == 1 && body.members_[0]->ShapeCentre() == glm::vec3(0.f)) {
    shape = body.members_[0]->shape_.get();
  } else {
    body.compound_ = std::make_unique<btCompoundShape>(false, static_cast<int>(body.members_.size()));
    for (Collider* member : body.members_) {
      btTransform offset(btQuaternion::getIdentity(), ToBt(member->ShapeCentre() * scale));
      body.compound_->addChildShape(offset, member->shape_.get());
    }
    shape = body.compound_.get();
  }

  float mass = body.kinematic_ ? 0.f : body.mass_;
  btVector3 inertia(0, 0, 0);
  if (!body.kinematic_) {
    if (body.members_.empty()) {
      // No shape to go by: turns like a solid ball half a metre across.
      inertia = btVector3(1, 1, 1) * (0.4f * mass * 0.25f * 0.25f);
    } else {
      shape->calculateLocalInertia(mass, inertia);
    }
  }
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
  info.m_friction = kFriction;
  info.m_restitution = kRestitution;
  BulletBodyPtr rigid = bodyStore_->Create(info);
  body.writtenPosition_ = WorldPosition(t);
  body.writtenRotation_ = WorldRotation(t);
  btTransform pose = ToBt(body.writtenPosition_, body.writtenRotation_);
  rigid->setWorldTransform(pose);
  rigid->setInterpolationWorldTransform(pose);
  if (body.members_.size() == 1) {
    // Every contact on a body of one collider is that collider's: point straight at it, so the
    // contact pass after each step does not go through the body and its member list.
    rigid->setUserPointer(body.members_.front());
    rigid->setUserIndex(kColliderObject);
  } else {
    rigid->setUserPointer(&body);
    rigid->setUserIndex(kRigidBodyObject);
  }
  rigid->setUserIndex2(body.key_);
  if (body.kinematic_) {
    // Bullet marks a body of mass 0 static; a kinematic one is moved by us every step instead.
    int flags = rigid->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT;
    rigid->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
  }
  if (!body.useGravity_) rigid->setFlags(rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  body.body_ = std::move(rigid);
  body.ApplyDamping();
  body.ApplyFactors();
  world_->addRigidBody(body.body_.get(), kBodyGroup, kBodyMask);
  if (body.kinematic_) body.body_->setActivationState(DISABLE_DEACTIVATION);
  if (!body.useGravity_) body.body_->setGravity(btVector3(0, 0, 0));
  if (!body.kinematic_) {
    body.body_->setLinearVelocity(ToBt(body.velocity_) * body.body_->getLinearFactor());
    body.body_->setAngularVelocity(ToBt(body.angularVelocity_) * body.body_->getAngularFactor());
  }
  body.wasAwake_ = true;
}

}  // namespace engine
