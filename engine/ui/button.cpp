/*
 * Turns pointer events into listener calls and a tint. Press, move and release only update two
 * flags, which Tint reads through IsPressed. A click arrives as its own event and goes through
 * Click, which plays the sound shared by all buttons before raising the listeners.
 */
#include "engine/ui/button.h"

#include <exception>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas_group.h"

namespace engine {

SubscriptionId Button::AddListener(std::function<void()> listener) {
  return onClick_.Subscribe([this, listener = std::move(listener)] {
    // Caught inside each subscription, so a std::exception ends only its own listener and Raise
    // goes on.
    try {
      listener();
    } catch (const std::exception& e) {
      Log::Errorf("a click listener of button '{}' failed: {}", GetSceneObject().Name(), e.what());
    }
  });
}

void Button::RemoveListener(SubscriptionId id) {
  onClick_.Unsubscribe(id);
}
void Button::RemoveAllListeners() {
  onClick_.Clear();
}

namespace {
std::string& ClickSound() {
  static std::string clip;
  return clip;
}
}  // namespace

void Button::SetClickSound(std::string clipName) {
  ClickSound() = std::move(clipName);
}

void Button::Click() {
  // AcceptsInput is checked in OnPointerClick, not here, so a direct call also runs while not
  // interactable.
  if (Trace::Enabled()) Trace::Write("ui-click", {{"object", GetSceneObject().Name()}});
  if (!ClickSound().empty()) AudioSystem::PlayEffect(ClickSound(), 0.6f);
  onClick_.Raise();
}

bool Button::AcceptsInput() const {
  return interactable && IsActiveAndEnabled() && EffectiveGroup(GetSceneObject()).interactable;
}

glm::vec4 Button::Tint() const {
  if (!AcceptsInput()) return disabledTint;
  return IsPressed() ? pressedTint : normalTint;
}

void Button::OnPointerDown(const PointerData&) {
  pressed_ = true;
  over_ = true;
}

void Button::OnPressedMove(const PointerData&, bool over) {
  // pressed_ stays set, so sliding back on restores the pressed tint.
  over_ = over;
}

void Button::OnPointerUp(const PointerData&, bool) {
  pressed_ = false;
  over_ = false;
}

void Button::OnPointerClick(const PointerData&) {
  if (AcceptsInput()) Click();
}

void Button::OnDisable() {
  // Otherwise a button disabled while held could come back still pressed.
  pressed_ = false;
  over_ = false;
}

}  // namespace engine
