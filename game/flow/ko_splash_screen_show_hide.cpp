#include "game/flow/ko_splash_screen_show_hide.h"

#include <glm/glm.hpp>

#include "core/settings/vexa_game_settings.h"
#include "engine/scene/scene_object.h"
#include "engine/task/waits.h"

using Vexa::VexaCore::Scripts::VexaUi::VexaShowHideCanvasGroup;

namespace {
// How often a hide that came too early looks again whether the first show has finished.
constexpr double kHidePollMs = 10.0;
}  // namespace

void KOSplashScreenShowHide::OnCreate() {
  _VexaShowHideCanvasGroup = GetComponent<VexaShowHideCanvasGroup>();
}

void KOSplashScreenShowHide::Show(bool force) {
  ShowTask(force).Forget();
}

void KOSplashScreenShowHide::Hide(bool force) {
  HideTask(force).Forget();
}

engine::Task<void> KOSplashScreenShowHide::ShowTask(bool force) {
  // The settings are read, never created from here: without them (a scene run on its own) the
  // image keeps the colour it was built with.
  if (Image && VexaGameSettings::HasInstance()) {
    const VexaGameSettings* settings = VexaGameSettings::Instance();
    if (settings->vexaGameSettingsSo) {
      const engine::Color c = settings->SplashScreenColor();
      Image->color = glm::vec4(c.r, c.g, c.b, c.a);
    }
  }
  const int fadeMs = _VexaShowHideCanvasGroup ? _VexaShowHideCanvasGroup->Show(force) : 0;
  // The wait counts game time: a show started while the game is paused finishes on resume.
  if (fadeMs > 0) co_await engine::Delay(fadeMs, engine::DelayKind::Scaled, engine::Phase::Update);
  _shown = true;
}

engine::Task<void> KOSplashScreenShowHide::HideTask(bool force) {
  while (!_shown) {
    co_await engine::Delay(kHidePollMs, engine::DelayKind::Scaled, engine::Phase::Update);
    // An overlay destroyed before its first show ended has nothing left to hide.
    if (IsDestroyed()) co_return;
  }
  if (_VexaShowHideCanvasGroup) _VexaShowHideCanvasGroup->Hide(force);
}
