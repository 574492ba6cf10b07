/*
 * Switches on the pointer source one frame after this component first becomes active and the
 * gesture controller a frame after that, then disables itself.
 */
#include "core/input/vexa_input_delay_starter.h"

#include "core/boot/vexa_log.h"
#include "core/input/vexa_gesture_controller.h"
#include "core/input/vexa_pointer_input_manager.h"
#include "engine/task/waits.h"

namespace {
constexpr const char* kTag = "Input";
}  // namespace

void VexaInputDelayStarter::OnEnable() {
  if (_started) return;  // only when it first becomes active
  _started = true;
  StartInput().Forget();
}

engine::Task<void> VexaInputDelayStarter::StartInput() {
  VexaLog::Log(kTag, "Starting input start");
  co_await engine::NextFrame();
  // The component may have been destroyed during the wait, so its members are read only after this
  // test.
  if (IsDestroyed()) co_return;
  if (pointerInput) pointerInput->SetEnabled(true);
  co_await engine::NextFrame();
  if (IsDestroyed()) co_return;
  if (controller) controller->SetEnabled(true);
  SetEnabled(false);
  VexaLog::Log(kTag, "Starting input done");
}
