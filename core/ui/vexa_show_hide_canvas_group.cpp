#include "core/ui/vexa_show_hide_canvas_group.h"

#include "core/boot/vexa_log.h"
#include "engine/scene/scene_object.h"

namespace Vexa::VexaCore::Scripts::VexaUi {

namespace {
constexpr std::string_view kSystem = "VexaShowHideCanvasGroup";
}  // namespace

void VexaShowHideCanvasGroup::OnCreate() {
  VexaLog::Log(kSystem, "Awake UI canvas");
  _canvasGroup = GetComponent<engine::CanvasGroup>();
  // A panel built without a group of its own still fades: it gets one here, so the fades always
  // have something to drive.
  if (!_canvasGroup) _canvasGroup = GetSceneObject().AddComponent<engine::CanvasGroup>();

  // The tweens' callbacks hold the group by weak reference and the component by `self`, which
  // tests false once this component is gone (the tweens are released then anyway).
  engine::Ref<engine::CanvasGroup> group = _canvasGroup;
  engine::Ref<VexaShowHideCanvasGroup> self = this;
  auto setAlpha = [group](float value) {
    if (group) group->alpha = value;
  };

  _showTween = engine::Tween::Float(0.f, 1.f, showSpeed / 1000.0, setAlpha);
  _showTween.OnPlay([group] {
    VexaLog::Log(kSystem, "ShowStarted");
    if (!group) return;
    group->blocksRaycasts = true;
    group->interactable = true;
  });

  _hideTween = engine::Tween::Float(1.f, 0.f, hideSpeed / 1000.0, setAlpha);
  _hideTween.OnPlay([group] {
    VexaLog::Log(kSystem, "HideStarted");
    if (!group) return;
    group->blocksRaycasts = false;
    group->interactable = false;
  });
  _hideTween.OnComplete([self] {
    if (self) self->HideEnd();
  });

  Hide(true);
}

void VexaShowHideCanvasGroup::OnDestroy() {
  _showTween.Pause();
  _showTween.Release();
  _hideTween.Pause();
  _hideTween.Release();
}

std::int32_t VexaShowHideCanvasGroup::Show(bool force) {
  if (force) {
    // Both fades stop: a fade-out left running would finish by hiding the group again.
    _showTween.Pause();
    _hideTween.Pause();
    ShowEnd();
    _shown = true;
    return 0;
  }
  if (_shown) return 0;
  _shown = true;
  _hideTween.Pause();
  _showTween.Restart();
  return showSpeed;
}

std::int32_t VexaShowHideCanvasGroup::Hide(bool force) {
  if (force) {
    // Both fades stop: a fade-in left running would bring the group back to full opacity.
    _hideTween.Pause();
    _showTween.Pause();
    HideEnd();
    _shown = false;
    return 0;
  }
  if (!_shown) return 0;
  _shown = false;
  _showTween.Pause();
  _hideTween.Restart();
  return hideSpeed;
}

void VexaShowHideCanvasGroup::ShowEnd() {
  if (!_canvasGroup) return;
  _canvasGroup->interactable = true;
  _canvasGroup->blocksRaycasts = true;
  _canvasGroup->alpha = 1.f;
}

void VexaShowHideCanvasGroup::HideEnd() {
  if (!_canvasGroup) return;
  _canvasGroup->interactable = false;
  _canvasGroup->blocksRaycasts = false;
  _canvasGroup->alpha = 0.f;
}

}  // namespace Vexa::VexaCore::Scripts::VexaUi
