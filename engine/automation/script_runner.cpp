/*
 * Feeds a parsed script to the running engine as injected input, waits and screenshots.
 * BeforeFrame first gives an unfinished command another look through Continue, then starts new
 * ones with Begin until one has to wait for a later frame. phase_ says what is being waited for,
 * Idle meaning nothing, and startedAt_ holds the time the command began. Fail ends the run for
 * good.
 */
#include "engine/automation/script_runner.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/render/graphics.h"
#include "engine/render/render_system.h"
#include "engine/render/screen_capture.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {
double Now() {
  return Engine::Current().GetTime().unscaledTime;
}
}  // namespace

ScriptRunner::ScriptRunner(Script script) : script_(std::move(script)) {}

// Logs the script position, then leaves nothing to run: next_ moves past the last command and
// failed_ keeps BeforeFrame from going on, so no script-end is traced.
void ScriptRunner::Fail(const ScriptCommand& command, const std::string& why) {
  Log::Errorf("{}:{}: {}", script_.file, command.line, why);
  failed_ = true;
  phase_ = Phase::Idle;
  next_ = script_.commands.size();
  Engine::Current().RequestQuit();
}

void ScriptRunner::Pointer(int phase, glm::vec2 at, int pointerId) {
  PointerEvent event;
  event.phase = static_cast<PointerPhase>(phase);
  event.pointer.contact = event.phase != PointerPhase::Released;
  event.pointer.inputId = pointerId;
  event.pointer.position = at;
  event.time = Time::realtimeSinceStartup();
  Input::InjectPointer(event);
}

void ScriptRunner::BeforeFrame() {
  if (failed_) return;
  if (phase_ != Phase::Idle && !Continue()) return;
  while (phase_ == Phase::Idle && next_ < script_.commands.size()) {
    // next_ moves on before Begin, so the jump to the end that Fail makes isn't undone. This
    // reference and running_ point into script_.commands, which must not change while the script
    // runs.
    const ScriptCommand& command = script_.commands[next_++];
    if (!Begin(command)) return;
  }
  if (phase_ == Phase::Idle && next_ >= script_.commands.size() && !ended_ && !failed_) {
    // ended_ makes the end trace and the quit request happen once, however often BeforeFrame is
    // called afterwards.
    ended_ = true;
    if (Trace::Enabled()) Trace::Write("script-end", {{"file", script_.file}});
    if (quitAtEnd) Engine::Current().RequestQuit();
  }
}

bool ScriptRunner::Begin(const ScriptCommand& command) {
  running_ = &command;
  startedAt_ = Now();
  nlohmann::json record{{"file", script_.file}, {"line", command.line}, {"command", command.text}};
  switch (command.kind) {
    case ScriptCommandKind::Wait:
      phase_ = Phase::Waiting;
      break;
    case ScriptCommandKind::WaitUntilObject:
      phase_ = Phase::WaitingForObject;
      break;
    case ScriptCommandKind::Click: {
      SceneObject* object = FindObjectByName(command.name);
      if (object == nullptr || !object->ActiveInHierarchy()) {
        Fail(command, fmt::format("click: no active object named '{}'", command.name));
        return false;
      }
      auto* rect = object->GetComponent<RectTransform>();
      if (rect == nullptr || rect->RootCanvas() == nullptr) {
        Fail(command, fmt::format("click: '{}' is not a UI element on a canvas", command.name));
        return false;
      }
      glm::vec2 at = rect->ScreenRect().Center();
      // The hit only goes into the trace; the press is sent to this point whatever lies on top
      // there.
      SceneObject* hit = UiSystem::Get().Raycast(at);
      record["at"] = {at.x, at.y};
      record["hit"] = hit != nullptr ? nlohmann::json(hit->Name()) : nlohmann::json(nullptr);
      from_ = at;
      pressedId_ = kPointerId;
      // Pressed now, released before the next frame: the press is held for one whole frame.
      Pointer(static_cast<int>(PointerPhase::Pressed), at);
      phase_ = Phase::Clicking;
      break;
    }
    case ScriptCommandKind::Mouse: {
      // The primary button at a pixel, as the window reports a real mouse: the 3D scene and the UI
      // get it alike.
      glm::vec2 at = *command.from;
      // Find is tested for null, so the press can be sent in a run with no UI system.
      SceneObject* hit = UiSystem::Find() != nullptr ? UiSystem::Find()->Raycast(at) : nullptr;
      record["at"] = {at.x, at.y};
      record["hit"] = hit != nullptr ? nlohmann::json(hit->Name()) : nlohmann::json(nullptr);
      from_ = at;
      // Kept so that the release in Continue carries the same id as the press.
      pressedId_ = PointerIds::kLeftMouse;
      Pointer(static_cast<int>(PointerPhase::Pressed), at, pressedId_);
      phase_ = Phase::Clicking;
      break;
    }
    case ScriptCommandKind::Drag: {
      from_ = command.from.value_or(glm::vec2(Input::ScreenSize()) * 0.5f);
      record["from"] = {from_.x, from_.y};
      Pointer(static_cast<int>(PointerPhase::Pressed), from_);
      phase_ = Phase::Dragging;
      break;
    }
    case ScriptCommandKind::Key:
      Input::InjectKey(command.name, true);
      phase_ = Phase::KeyHeld;
      break;
    case ScriptCommandKind::Screenshot: {
      std::string error;
      // A screenshot that can't be taken is logged and the script goes on, unlike a failed click.
      // When the screenshot hook is set it takes the picture, and the renderer isn't asked for.
      if (!screenshot && (RenderSystem::Current() == nullptr || Graphics::IsNull())) {
        Log::Errorf("{}:{}: screenshot needs the renderer, and this run has none", script_.file,
                    command.line);
      } else if (screenshot ? !screenshot(command.name, error)
                            : !ScreenCapture::SaveScreenPng(command.name, &error)) {
        Log::Errorf("{}:{}: screenshot failed: {}", script_.file, command.line, error);
      }
      break;
    }
    case ScriptCommandKind::Quit:
      Engine::Current().RequestQuit();
      break;
  }
  if (Trace::Enabled()) Trace::Write("script", std::move(record));
  if (phase_ == Phase::Idle) return true;
  // Commands that wait get their first look now: a wait of 0 or an object already there costs no frame.
  return Continue();
}

// Returns true when the running command is done. Clicks, drags and keys wait until the clock has
// moved past the start, so the look that Begin takes right after the press does nothing for them.
bool ScriptRunner::Continue() {
  const ScriptCommand& command = *running_;
  double elapsed = Now() - startedAt_;
  bool done = false;
  switch (phase_) {
    case Phase::Idle:
      return true;
    case Phase::Waiting:
      // The small margin absorbs rounding in the subtraction: 1.4999999999 s counts as a wait of
      // 1.5.
      done = elapsed + 1e-9 >= command.seconds;
      break;
    case Phase::WaitingForObject: {
      SceneObject* object = FindObjectByName(command.name);
      done = object != nullptr && object->ActiveInHierarchy();
      // The object is looked for before the limit is tested, so one that appears just in time
      // still counts.
      if (!done && elapsed >= objectTimeoutSeconds) {
        Fail(command, fmt::format("wait-until-object: no active object named '{}' after {:g} s", command.name,
                                  objectTimeoutSeconds));
        return false;
      }
      break;
    }
    case Phase::Clicking:
      if (elapsed <= 0) return false;  // the press has not been delivered yet
      Pointer(static_cast<int>(PointerPhase::Released), from_, pressedId_);
      done = true;
      break;
    case Phase::Dragging: {
      if (elapsed <= 0) return false;
      // For drag -200 0 0.5 from (360, 640), t is 0.5 after 0.25 s and the pointer is at (260,
      // 640). From 0.5 s on t stays at 1, so a late frame still ends at (160, 640). Zero seconds
      // jumps to the end as soon as the clock has moved.
      float t = command.seconds > 0 ? static_cast<float>(std::min(1.0, elapsed / command.seconds)) : 1.f;
      glm::vec2 at = from_ + command.delta * t;
      Pointer(static_cast<int>(PointerPhase::Dragged), at);
      if (t >= 1.f) {
        Pointer(static_cast<int>(PointerPhase::Released), at);
        done = true;
      }
      break;
    }
    case Phase::KeyHeld:
      if (elapsed <= 0) return false;
      Input::InjectKey(command.name, false);
      done = true;
      break;
  }
  // Back at Idle, BeforeFrame can start the next command in the same call.
  if (done) phase_ = Phase::Idle;
  return done;
}

}  // namespace engine
