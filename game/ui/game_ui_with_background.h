#pragma once
// A faded panel of the screen root: a dimming background and the panel in front of it, faded in
// and out together on unscaled time (so the pause panel still fades while the time scale is 0).
// After Init the panel is hidden: transparent, not interactable, both objects inactive.
//
//   startLevelUi.Init();
//   startLevelUi.Open();   // both objects active, fades in over showSpeed ms
//   startLevelUi.Close();  // fades out over hideSpeed ms, then both objects go inactive
//
// A plain value held by the screen root, not a component. The fades' callbacks hold the groups and
// objects by weak reference, so they do nothing once the screens are gone.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "core/boot/vexa_log.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/ko_ui_play_lose.h"

namespace KO::Scripts::Ui {

template <class T = engine::Component>
class GameUiWithBackground {
 public:
  engine::Ref<engine::SceneObject> background;  // the dimming backdrop behind the panel
  engine::Ref<T> ui;                            // the panel's component; its object is the panel
  std::int32_t showSpeed = 150;                 // fade-in, milliseconds
  std::int32_t hideSpeed = 150;                 // fade-out, milliseconds

  GameUiWithBackground() = default;
  virtual ~GameUiWithBackground() = default;
  GameUiWithBackground(GameUiWithBackground&&) noexcept = default;
  GameUiWithBackground& operator=(GameUiWithBackground&&) noexcept = default;

  // Both objects active, then a fade-in unless the panel is already shown or being shown.
  virtual void Open() {
    if (background) background->SetActive(true);
    if (ui) ui->GetSceneObject().SetActive(true);
    Show(false);
  }
  // A fade-out; the objects go inactive at its end.
  virtual void Close() { Hide(false); }

  // Takes (or adds) the canvas groups of both objects, builds the two fades and hides the panel at
  // once. Reads showSpeed and hideSpeed, so set them first. A missing object is left out.
  void Init() {
    _canvasGroupBack = GroupOf(background.Get());
    _canvasGroupUi = GroupOf(ui ? &ui->GetSceneObject() : nullptr);

    engine::Ref<engine::CanvasGroup> back = _canvasGroupBack, front = _canvasGroupUi;
    engine::Ref<engine::SceneObject> backObject = background;
    engine::Ref<engine::SceneObject> uiObject =
        ui ? engine::Ref<engine::SceneObject>(&ui->GetSceneObject()) : engine::Ref<engine::SceneObject>();
    auto setAlpha = [back, front](float value) {
      if (back) back->alpha = value;
      if (front) front->alpha = value;
    };

    // The panel eases in: while it fades in it rises the last kRise units into place, fast at
    // first and settling (an ease-out); the fade-out leaves it in place.
    engine::Ref<engine::RectTransform> rise =
        uiObject ? engine::Ref<engine::RectTransform>(uiObject->GetComponent<engine::RectTransform>())
                 : engine::Ref<engine::RectTransform>();
    auto place = [rise, y = std::make_shared<float>(0.f)](float lift) {
      if (!rise) return;
      rise->offsetMin.y += lift - *y;
      rise->offsetMax.y += lift - *y;
      *y = lift;
    };
    _place = place;
    auto setShow = [setAlpha, place](float value) {
      setAlpha(value);
      const float left = 1.f - value;
      place(-kRise * left * left * left);
    };
    _showTween = engine::Tween::Float(0.f, 1.f, showSpeed / 1000.0, setShow);
    _showTween.OnPlay([back, front] {
      VexaLog::Log(kSystem, "ShowStarted");
      SetInput(back, front, true);
    });

    _hideTween = engine::Tween::Float(1.f, 0.f, hideSpeed / 1000.0, [setAlpha, place](float value) {
      setAlpha(value);
      place(0.f);
    });
    _hideTween.OnPlay([back, front] {
      VexaLog::Log(kSystem, "HideStarted");
      SetInput(back, front, false);
    });
    _hideTween.OnComplete(
        [back, front, backObject, uiObject] { HiddenEnd(back, front, backObject, uiObject); });

    Hide(true);
  }

  // Returns the fade time in milliseconds that the call started, or 0.
  // With force the shown state applies at once: opaque, interactable, blocking the pointer. Both
  // fades stop, so a fade-out still running cannot hide the panel again afterwards.
  std::int32_t Show(bool force) {
    if (force) {
      _hideTween.Pause();
      _showTween.Pause();
      SetInput(_canvasGroupBack, _canvasGroupUi, true);
      SetAlpha(1.f);
      if (_place) _place(0.f);
      _shown = true;
      return 0;
    }
    if (_shown) return 0;
    _shown = true;
    _hideTween.Pause();
    _showTween.Restart();  // from opacity 0
    return showSpeed;
  }

  // With force the hidden state applies at once (transparent, not interactable, both objects
  // inactive) and both fades stop, so a fade-in still running cannot bring the panel back. The
  // panel then counts as hidden: the next Open fades in again.
  std::int32_t Hide(bool force) {
    if (force) {
      _showTween.Pause();
      _hideTween.Pause();
      if (_place) _place(0.f);
      HiddenEnd(
          _canvasGroupBack, _canvasGroupUi, background,
          ui ? engine::Ref<engine::SceneObject>(&ui->GetSceneObject()) : engine::Ref<engine::SceneObject>());
      _shown = false;
      return 0;
    }
    if (!_shown) return 0;
    _shown = false;
    _showTween.Pause();
    _hideTween.Restart();  // from opacity 1
    return hideSpeed;
  }

  bool Shown() const { return _shown; }  // shown or being shown
  engine::CanvasGroup* BackGroup() const { return _canvasGroupBack.Get(); }
  engine::CanvasGroup* UiGroup() const { return _canvasGroupUi.Get(); }

 private:
  static constexpr std::string_view kSystem = "GameUiWithBackground";
  static constexpr float kRise = 48.f;  // canvas units the panel rises while it fades in
  std::function<void(float)> _place;    // lifts the panel (0: in place)

  static engine::CanvasGroup* GroupOf(engine::SceneObject* object) {
    if (object == nullptr) return nullptr;
    auto* group = object->GetComponent<engine::CanvasGroup>();
    return group != nullptr ? group : object->AddComponent<engine::CanvasGroup>();
  }
  static void SetInput(const engine::Ref<engine::CanvasGroup>& back,
                       const engine::Ref<engine::CanvasGroup>& front, bool on) {
    for (const auto* g : {&back, &front}) {
      if (!*g) continue;
      (*g)->interactable = on;
      (*g)->blocksRaycasts = on;
    }
  }
  static void HiddenEnd(const engine::Ref<engine::CanvasGroup>& back,
                        const engine::Ref<engine::CanvasGroup>& front,
                        const engine::Ref<engine::SceneObject>& backObject,
                        const engine::Ref<engine::SceneObject>& uiObject) {
    SetInput(back, front, false);
    if (back) back->alpha = 0.f;
    if (front) front->alpha = 0.f;
    if (backObject) backObject->SetActive(false);
    if (uiObject) uiObject->SetActive(false);
  }
  void SetAlpha(float value) {
    if (_canvasGroupBack) _canvasGroupBack->alpha = value;
    if (_canvasGroupUi) _canvasGroupUi->alpha = value;
  }

  engine::Ref<engine::CanvasGroup> _canvasGroupBack;
  engine::Ref<engine::CanvasGroup> _canvasGroupUi;
  engine::Tween _hideTween;
  engine::Tween _showTween;
  bool _shown = false;
};

// The lose panel: the faded pair plus the panel's own opening sequence of continue offers.
class LoseUiWithBackground : public GameUiWithBackground<KoUiPlayLose> {
 public:
  void Open() override;   // the fade-in, then the panel's Open
  void Close() override;  // the fade-out, then the panel's Close (it goes at once)
};

}  // namespace KO::Scripts::Ui
