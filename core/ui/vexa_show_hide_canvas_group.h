#pragma once
// Fades one group of UI elements in and out: opacity from 0 to 1 and back, with pointer input
// and interaction switched on as a fade-in starts and off as a fade-out starts. The screens use it
// for their panels and loading covers; callers wait the returned time before going on.
//
//   int ms = group->Show(false);  // 250: the fade-in started
//   co_await engine::Delay(ms, engine::DelayKind::Real);
//
// The fades run on the host's unscaled clock, so they play while the game's time scale is 0
// (pause menu, tutorial hints). The group starts hidden.
#include <cstdint>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"

namespace Vexa::VexaCore::Scripts::VexaUi {

class VexaShowHideCanvasGroup : public engine::Component {
 public:
  // Fade times in milliseconds, typically 250. Read when the component is created: the fades are
  // built once then and replayed, so set them before the object is activated.
  std::int32_t showSpeed = 250;
  std::int32_t hideSpeed = 250;

  // Returns the fade time in milliseconds that the call started, or 0. With `force` the shown
  // state applies at once; without it, a group already shown (or being shown) is left alone,
  // otherwise it fades in from opacity 0.
  std::int32_t Show(bool force);
  // The same for hiding: without `force`, only a shown group fades out, from opacity 1.
  std::int32_t Hide(bool force);

  // End states. Shown: opaque, interactable, blocking the pointer. Hidden: transparent, neither.
  void ShowEnd();
  void HideEnd();

 protected:
  void OnCreate() override;   // builds the fades and hides the group at once
  void OnDestroy() override;  // stops and releases the fades

 private:
  engine::Ref<engine::CanvasGroup> _canvasGroup;  // on the same object; its opacity and input
  engine::Tween _hideTween;                       // 1 -> 0 over hideSpeed
  engine::Tween _showTween;                       // 0 -> 1 over showSpeed
  bool _shown = false;                            // shown or being shown
};

}  // namespace Vexa::VexaCore::Scripts::VexaUi
