#pragma once
// Pointer helpers for UI tests: events go through the engine's input queue like a finger's.
#include <glm/glm.hpp>

#include "engine/input/input.h"
#include "support/engine_fixture.h"

namespace ui_test {

inline void Inject(engine::PointerPhase phase, glm::vec2 at, int id = engine::PointerIds::kLeftMouse) {
  engine::PointerEvent event;
  event.phase = phase;
  event.pointer.contact = phase != engine::PointerPhase::Released;
  event.pointer.inputId = id;
  event.pointer.position = at;
  engine::Input::InjectPointer(event);
}

class UiFixture : public testing_support::EngineFixture {
 protected:
  // The screen size outlives engines; every test starts on the reference portrait screen.
  UiFixture() { engine::Input::SetScreenSize({720, 1280}); }
  ~UiFixture() override { engine::Input::SetScreenSize({720, 1280}); }
  // A fresh engine, for tables of cases that each need their own screen.
  void Reboot() {
    harness_.reset();
    harness_ = std::make_unique<testing_support::EngineHarness>();
  }
  void Press(glm::vec2 at) {
    Inject(engine::PointerPhase::Pressed, at);
    RunFrame();
  }
  void Move(glm::vec2 at) {
    Inject(engine::PointerPhase::Dragged, at);
    RunFrame();
  }
  void Release(glm::vec2 at) {
    Inject(engine::PointerPhase::Released, at);
    RunFrame();
  }
  void Tap(glm::vec2 at) {
    Press(at);
    Release(at);
  }
};

}  // namespace ui_test
