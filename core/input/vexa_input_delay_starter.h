#pragma once
// Starts the input a frame apart after the scene starts: the pointer source first, then the
// gesture controller, so the controller subscribes to a source that already runs. Both are
// placed disabled in the scene.
#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/task/task.h"

class VexaGestureController;
class VexaPointerInputManager;

class VexaInputDelayStarter : public engine::Component {
 public:
  engine::Ref<VexaGestureController> controller;
  engine::Ref<VexaPointerInputManager> pointerInput;

 protected:
  void OnEnable() override;

 private:
  engine::Task<void> StartInput();
  bool _started = false;
};
