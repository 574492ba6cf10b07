// The level's screen during a run: the countdown bar across the top (under the top bar's
// counters), the level's name under it, the pause button at the top right, and the alert line
// ("Combo X2") large in the upper third.
#include "content/screens/screen_style.h"
#include "content/screens/screens.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/flow/ko_game_controller.h"
#include "game/ui/ko_level_alert_text.h"
#include "game/ui/ko_level_name_text.h"
#include "game/ui/ko_timer_bar_color.h"
#include "game/ui/ko_ui.h"

namespace content::screens {

using engine::UiNode;

engine::Slider* BuildLevelHud(KO::Scripts::Ui::KoUi& ui, UiNode& canvas) {
  // The screen root shows and hides the HUD as one: the bar, the level's name and the pause button.
  UiNode hud = canvas.Empty("LevelHud").Stretch();
  ui.levelTimerBar = &hud.Object();

  UiNode bar = hud.Slider("LevelTimerBar", 1.f, {0.55f, 0.85f, 0.25f, 1.f})
                   .Anchors({0, 1}, {1, 1})
                   .Pivot({0.5f, 1})
                   .Size(-60, 36)
                   .At(0, -128)
                   .Color({0.f, 0.f, 0.f, 0.4f});
  bar.Get<engine::Image>()->raycastTarget = false;
  auto* fill = bar.Object().GetComponentsInChildren<engine::Image>(true).back();
  fill->raycastTarget = false;
  auto* colour = bar.Object().AddComponent<KO::Scripts::Ui::KoTimerBarColor>();
  colour->fill = fill;

  UiNode level = TopLabel(hud, "LevelLevelText", "Level 1", 44, 204, kInk);
  level.Object().AddComponent<KO::Scripts::Ui::KoLevelNameText>();

  UiNode pause = MakeButton(hud, "LevelPauseButton", Key{"hud.pause"}, kSecondary, kInk,
                            CallController(&KoGameController::PauseGameByUser), 110, 84)
                     .Anchors({1, 1}, {1, 1})
                     .Pivot({1, 1})
                     .At(-24, -24);
  pause.Object().GetComponentInChildren<engine::Text>(true)->style.size = 52;
  AddGlyph(pause, IconArt::Pause, 64, true);

  UiNode alert = TopLabel(canvas, "LevelAlertText", "", 84, 440, {1.f, 0.55f, 0.1f, 1.f});
  alert.Object().AddComponent<KO::Scripts::Ui::KoLevelAlertText>();
  ui.levelAlertText = alert.Get<engine::Text>();
  return bar.Get<engine::Slider>();
}

}  // namespace content::screens
