/*
 * Lets a test observe handler order and act inside handlers. Probe appends an entry to a list the
 * test owns, then runs the test's callback for that handler, if set. Per-frame handlers also keep
 * counters, which work with recording off.
 */
#pragma once
// A component that records each handler call as "<label>.<Handler>" into a shared list.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace testing_support {

class Probe : public engine::Component {
 public:
  // The list is not owned and must outlive the probe's last handler call; with null nothing is
  // recorded, but callbacks still run.
  explicit Probe(std::vector<std::string>* events, std::string label = {})
      : events_(events), label_(std::move(label)) {}

  std::function<void()> onCreate, onEnable, onStart, onUpdate, onDisable, onDestroy;
  bool recordUpdates = true;
  int updates = 0, fixedUpdates = 0, lateUpdates = 0;

 protected:
  void OnCreate() override { Record("OnCreate", onCreate); }
  void OnEnable() override { Record("OnEnable", onEnable); }
  void OnStart() override { Record("OnStart", onStart); }
  void OnFixedUpdate() override {
    ++fixedUpdates;
    if (recordUpdates) Record("OnFixedUpdate", nullptr);
  }
  void OnUpdate() override {
    ++updates;
    // With recording off the callback must still run, so it is called directly.
    if (recordUpdates)
      Record("OnUpdate", onUpdate);
    else if (onUpdate)
      onUpdate();
  }
  void OnLateUpdate() override {
    ++lateUpdates;
    if (recordUpdates) Record("OnLateUpdate", nullptr);
  }
  void OnDisable() override { Record("OnDisable", onDisable); }
  void OnDestroy() override { Record("OnDestroy", onDestroy); }
  void OnQuit() override { Record("OnQuit", nullptr); }

 private:
  void Record(const char* handler, const std::function<void()>& extra) {
    // Without a label the object's name is read at each call: on an object "a", OnStart gives
    // "a.OnStart".
    if (events_) events_->push_back((label_.empty() ? GetSceneObject().Name() : label_) + "." + handler);
    if (extra) extra();
  }
  std::vector<std::string>* events_;
  std::string label_;
};

// A component with no per-frame handlers at all.
class Inert : public engine::Component {};

}  // namespace testing_support
