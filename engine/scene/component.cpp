/*
 * Forwards transform and tag queries to the owning scene object, reports enabled changes to the
 * engine's lifecycle, and keeps the list of routines the component hosts. StartRoutine adds to
 * that list, the stop calls take from it, and finished entries stay until the next start sweeps
 * them out.
 */
#include "engine/scene/component.h"

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/scene/scene_object.h"

namespace engine {

Transform& Component::GetTransform() const {
  return owner_->GetTransform();
}

const std::string& Component::Tag() const {
  return owner_->Tag();
}
bool Component::CompareTag(std::string_view tag) const {
  return owner_->CompareTag(tag);
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled || IsDestroyed()) return;
  enabled_ = enabled;
  Engine::Current().Lifecycle().EnabledChanged({}, *this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (IsDestroyed() || !owner_->ActiveInHierarchy()) {
    Log::Errorf("a routine of {} cannot start: '{}' is inactive or destroyed", TypeName(), owner_->Name());
    return {};
  }
  std::erase_if(routines_, [](const auto& c) { return c->done || c->stopped; });
  auto control = detail::PrepareRoutine(std::move(routine), this);
  if (!control) return {};
  // Listed before its first step runs, so code in that step already finds it through
  // StopAllRoutines() or RunningRoutineCount().
  routines_.push_back(control);
  detail::RunRoutine(control);
  return RoutineHandle(control);
}

void Component::StopRoutine(const RoutineHandle& handle) {
  auto control = handle.Control();
  if (!control || control->host != this) return;
  detail::StopRoutine(control);
  std::erase(routines_, control);
}

void Component::StopAllRoutines() {
  if (routines_.empty()) return;
  // Walks a moved-out list, so a start or stop made while these stop cannot invalidate the loop.
  auto routines = std::move(routines_);
  routines_.clear();
  for (auto& control : routines) detail::StopRoutine(control);
}

int Component::RunningRoutineCount() const {
  int n = 0;
  for (const auto& c : routines_)
    if (!c->done && !c->stopped) ++n;
  return n;
}

}  // namespace engine
