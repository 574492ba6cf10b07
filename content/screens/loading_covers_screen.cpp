// The two covers shown while scenes load, both full screen in the splash colour with "Loading…":
// the start splash (while the game starts and the lobby loads) and the level-loading cover.
#include "content/screens/screen_style.h"
#include "content/screens/screens.h"
#include "core/settings/vexa_game_settings.h"
#include "core/ui/vexa_show_hide_canvas_group.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "game/flow/ko_splash_screen_show_hide.h"
#include "game/ui/ko_ui.h"

namespace content::screens {

using engine::UiNode;
using Vexa::VexaCore::Scripts::VexaUi::VexaShowHideCanvasGroup;

namespace {

// The settings asset's splash colour when it is loaded; the same orange otherwise.
glm::vec4 SplashColour() {
  if (VexaGameSettings::HasInstance() && VexaGameSettings::Instance()->vexaGameSettingsSo) {
    const engine::Color c = VexaGameSettings::Instance()->SplashScreenColor();
    return {c.r, c.g, c.b, c.a};
  }
  return {0.91f, 0.525f, 0.227f, 1.f};
}

UiNode Cover(UiNode& canvas, const char* name) {
  UiNode cover = FullPanel(canvas, name, SplashColour());
  // The group first: the fading component takes it when it is created.
  cover.Object().AddComponent<engine::CanvasGroup>();
  cover.Object().AddComponent<VexaShowHideCanvasGroup>();
  Localize(cover.Label(std::string(name) + "Text", "", 56, kWhite)
               .Anchors({0, 0}, {1, 0})
               .Pivot({0.5f, 0})
               .Size(0, 80)
               .At(0, 200)
               .Align(engine::TextAlign::MiddleCenter),
           Key{"cover.loading"});
  return cover;
}

}  // namespace

void BuildLoadingCovers(KO::Scripts::Ui::KoUi& ui, UiNode& canvas) {
  UiNode level = Cover(canvas, "LoadLevelCover");
  ui.loadLevelSplashScreen = level.Get<VexaShowHideCanvasGroup>();

  UiNode splash = Cover(canvas, "StartSplashCover");
  TopLabel(splash, "StartSplashTitle", Key{"game.title"}, 96, 560, kWhite);
  auto* show = splash.Object().AddComponent<KOSplashScreenShowHide>();
  show->Image = splash.Get<engine::Image>();
  ui.startGameSplashScreen = show;
}

}  // namespace content::screens
