#pragma once
// Small builders and a notification recorder shared by the physics tests.
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace physics_test {

enum class Body { Static, Kinematic, Dynamic };

inline engine::SceneObject* MakeBox(const std::string& name, glm::vec3 position, glm::vec3 size, Body body,
                                    bool trigger = false) {
  auto* o = engine::SceneObject::Create(name);
  o->GetTransform().SetPosition(position);
  auto* box = o->AddComponent<engine::BoxCollider>();
  box->SetSize(size);
  box->SetTrigger(trigger);
  if (body != Body::Static) o->AddComponent<engine::RigidBody>()->SetKinematic(body == Body::Kinematic);
  return o;
}

// Writes down every physics notification its object gets, as "<kind> <other's name>".
class Recorder : public engine::Component {
 public:
  std::vector<std::string> events;
  std::vector<engine::ContactPoint> firstContacts;  // contacts of each enter, first point

  int Count(const std::string& event) const {
    int n = 0;
    for (const auto& e : events) n += e == event;
    return n;
  }

 protected:
  void OnCollisionEnter(const engine::Collision& c) override {
    Add("enter", c);
    if (!c.contacts.empty()) firstContacts.push_back(c.GetContact(0));
  }
  void OnCollisionStay(const engine::Collision& c) override { Add("stay", c); }
  void OnCollisionExit(const engine::Collision& c) override { Add("exit", c); }
  void OnTriggerEnter(engine::Collider& other) override {
    events.push_back("trigger-enter " + other.GetSceneObject().Name());
  }
  void OnTriggerStay(engine::Collider& other) override {
    events.push_back("trigger-stay " + other.GetSceneObject().Name());
  }
  void OnTriggerExit(engine::Collider& other) override {
    events.push_back("trigger-exit " + other.GetSceneObject().Name());
  }

 private:
  void Add(const std::string& kind, const engine::Collision& c) {
    events.push_back(kind + " " + c.Object().Name());
  }
};

// Moves its object along +x by `speed` metres per second each fixed step.
class Mover : public engine::Component {
 public:
  float speed = 2.f;

 protected:
  void OnFixedUpdate() override {
    GetTransform().Translate(glm::vec3(speed * 0.02f, 0, 0), engine::Space::World);
  }
};

}  // namespace physics_test
