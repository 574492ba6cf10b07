#pragma once
// The pointer source: passes the engine's pointer input (touches, mouse buttons, pen) on as
// press, drag and release events while it is enabled. Each event carries the pointer and a time
// stamp in seconds of real time since start (simulated in headless runs).
#include "core/input/vexa_pointer.h"
#include "engine/core/event.h"
#include "engine/scene/component.h"

class VexaPointerInputManager : public engine::Component {
 public:
  engine::Event<const VexaPointer&, double> Pressed;
  engine::Event<const VexaPointer&, double> Dragged;
  engine::Event<const VexaPointer&, double> Released;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::SubscriptionId _subscription = 0;
};
