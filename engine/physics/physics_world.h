#pragma once
// The physics world of one engine: a Bullet world stepped once per fixed step, kept in step with
// the scene's colliders and rigid bodies, and the source of contact notifications.
//
// It installs itself: the first collider or rigid body that joins in an engine adds it to that
// engine. Everything is deterministic for one build: a fixed step, fixed solver iterations and no
// clock or random input.
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/engine.h"
#include "engine/physics/contact_tracker.h"

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
struct btOverlapFilterCallback;

namespace engine {

class BodyStore;
class Collider;
class RigidBody;

class PhysicsWorld : public EngineSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  // The engine's world (one of the engine's own systems, made with it).
  static PhysicsWorld& Of(Engine& engine);
  static PhysicsWorld& Current() { return Of(Engine::Current()); }

  void PhysicsStep(double dt) override;
  void Shutdown() override;

  glm::vec3 Gravity() const { return gravity_; }  // m/s², default (0, -9.81, 0)
  void SetGravity(glm::vec3 gravity);
  // Solver passes per step: more is stiffer stacks, costs linearly. Default 10.
  int SolverIterations() const;
  void SetSolverIterations(int iterations);

  // Brings Bullet's objects to where the scene's transforms put them (done before every step and
  // query; call it yourself only to inspect Bullet directly).
  void SyncTransforms();

  std::size_t BodyCount() const { return bodies_.size(); }
  std::size_t TouchingPairCount() const { return contacts_.PairCount(); }
  btDiscreteDynamicsWorld& Bullet() { return *world_; }

  // Called by colliders and rigid bodies as they join, leave and change.
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void RebuildCollider(Collider& collider);
  void AddBody(RigidBody& body);
  void RemoveBody(RigidBody& body);
  void RebuildBody(RigidBody& body);

 private:
  void Simulate(double dt);
  void WriteBackBodies();

  RigidBody* LiveBodyOn(const SceneObject& object) const;
  RigidBody* LiveBodyAbove(const Collider& collider) const;
  void PlaceStandalone(Collider& collider, RigidBody* attach);
  void RemoveStandalone(Collider& collider);
  void ReattachBelow(RigidBody& body);
  // Removes the body's Bullet object and shape, keeping its velocities in the component.
  void TakeOutOfBullet(RigidBody& body);
  void EnsureShape(Collider& collider, glm::vec3 scale, bool dynamic);
  void SyncStandalone(Collider& collider);
  void SyncBody(RigidBody& body);
  template <class T>
  static void PrefetchAhead(const std::vector<T*>& list, std::size_t i);

  std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<btOverlapFilterCallback> pairFilter_;
  std::unique_ptr<BodyStore> bodyStore_;  // the Bullet bodies' memory; emptied by Shutdown
  ContactTracker contacts_;

  std::vector<Collider*> standalone_;  // colliders with a Bullet object of their own, in join order
  std::vector<RigidBody*> bodies_;     // in join order
  glm::vec3 gravity_{0.f, -9.81f, 0.f};
  int nextKey_ = 1;
  bool shutDown_ = false;
};

}  // namespace engine
