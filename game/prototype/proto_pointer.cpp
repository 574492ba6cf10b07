/*
 * Answers pointer questions from the input system's current contacts and this frame's events. Only
 * the last primary position is kept between calls; the rest is worked out afresh. The left mouse
 * button and finger 0 count as one primary pointer.
 */
#include "game/prototype/proto_pointer.h"

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/transform.h"

namespace {

bool IsPrimary(int inputId) {
  return inputId == engine::PointerIds::kLeftMouse || inputId == 0;
}

// A negative x marks that no primary position has been recorded yet; PrimaryPosition alone writes
// here.
glm::vec2& LastPrimary() {
  static glm::vec2 last{-1.f};
  return last;
}

}  // namespace

bool ProtoPointer::PrimaryPressedThisFrame() {
  for (const auto& e : engine::Input::PointerEventsThisFrame())
    if (e.phase == engine::PointerPhase::Pressed && IsPrimary(e.pointer.inputId)) return true;
  return false;
}

bool ProtoPointer::PrimaryHeld() {
  for (const auto& p : engine::Input::ActivePointers())
    if (IsPrimary(p.inputId)) return true;
  return false;
}

glm::vec2 ProtoPointer::PrimaryPosition() {
  for (const auto& p : engine::Input::ActivePointers())
    if (IsPrimary(p.inputId)) return LastPrimary() = p.position;
  // With no active primary pointer, this frame's events are searched newest first, so a quick tap
  // still yields its latest position.
  const auto& events = engine::Input::PointerEventsThisFrame();
  for (auto it = events.rbegin(); it != events.rend(); ++it)
    if (IsPrimary(it->pointer.inputId)) return LastPrimary() = it->pointer.position;
  if (LastPrimary().x < 0.f) return glm::vec2(engine::Input::ScreenSize()) * 0.5f;
  return LastPrimary();
}

int ProtoPointer::TouchCount() {
  int n = 0;
  for (const auto& p : engine::Input::ActivePointers())
    if (p.inputId >= 0) ++n;
  return n;
}

std::optional<glm::vec2> ProtoPointer::SingleTouchBegan() {
  const auto active = engine::Input::ActivePointers();
  int touches = 0;
  const engine::PointerRecord* only = nullptr;
  for (const auto& p : active)
    if (p.inputId >= 0) ++touches, only = &p;
  // A second finger rules out the touch even if both landed in this frame; past this check `only`
  // is not null.
  if (touches != 1) return std::nullopt;
  for (const auto& e : engine::Input::PointerEventsThisFrame())
    if (e.phase == engine::PointerPhase::Pressed && e.pointer.inputId == only->inputId) return only->position;
  return std::nullopt;
}

glm::vec3 ProtoPointer::ScreenToWorldPoint(const engine::Camera& camera, glm::vec2 pixels, float depth) {
  const engine::Ray ray = camera.ScreenPointToRay(pixels);
  const glm::vec3 forward = camera.GetTransform().Forward();
  // A ray off the view axis must go further to reach the same depth: for depth 10 and `along` 0.8
  // the direction is scaled by 12.5. The fallback avoids dividing by almost zero.
  const float along = glm::dot(ray.direction, forward);
  if (along <= 1e-6f) return ray.origin + forward * depth;
  return ray.origin + ray.direction * (depth / along);
}
