/*
 * Holds one subscription to the engine's pointer events while enabled and raises each again by its
 * phase, with the record converted to a VexaPointer and the time stamp unchanged.
 */
#include "core/input/vexa_pointer_input_manager.h"

#include "engine/input/input.h"

void VexaPointerInputManager::OnEnable() {
  // The callback captures this, so OnDisable has to end the subscription.
  _subscription = engine::Input::PointerEvents().Subscribe([this](const engine::PointerEvent& e) {
    const VexaPointer pointer = VexaPointer::From(e.pointer);
    switch (e.phase) {
      case engine::PointerPhase::Pressed:
        Pressed.Raise(pointer, e.time);
        break;
      case engine::PointerPhase::Dragged:
        Dragged.Raise(pointer, e.time);
        break;
      case engine::PointerPhase::Released:
        Released.Raise(pointer, e.time);
        break;
    }
  });
}

void VexaPointerInputManager::OnDisable() {
  engine::Input::PointerEvents().Unsubscribe(_subscription);
  _subscription = 0;
}
