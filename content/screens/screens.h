#pragma once
// One builder per screen of the game. Each builds its screen under the given canvas (or object),
// names every control as the game's design gives it, binds its buttons, and sets the screen
// root's references to it. Laid out for the 720 x 1280 portrait reference with anchors.
#include <memory>

#include "engine/core/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_builder.h"

namespace KO::Scripts::Ui {
class KoUi;
class KoResumeCountdown;
}  // namespace KO::Scripts::Ui

namespace content::screens {

// Controls that open a screen built by another builder (the settings panel is opened from the
// lobby and from the pause panel) reach it through this, filled in once it is built.
struct ScreenLinks {
  std::shared_ptr<engine::Ref<engine::SceneObject>> settings =
      std::make_shared<engine::Ref<engine::SceneObject>>();
  std::shared_ptr<engine::Ref<KO::Scripts::Ui::KoResumeCountdown>> resumeCountdown =
      std::make_shared<engine::Ref<KO::Scripts::Ui::KoResumeCountdown>>();
};

void BuildTopBar(KO::Scripts::Ui::KoUi& ui, engine::UiNode& canvas);
void BuildLobbyScreen(KO::Scripts::Ui::KoUi& ui, engine::UiNode& lobbyCanvas, const ScreenLinks& links);
// Returns the countdown bar's slider, which the inventory moves.
engine::Slider* BuildLevelHud(KO::Scripts::Ui::KoUi& ui, engine::UiNode& canvas);
void BuildStartLevelPanel(KO::Scripts::Ui::KoUi& ui, engine::UiNode& canvas);
void BuildPausePanel(KO::Scripts::Ui::KoUi& ui, engine::UiNode& canvas, const ScreenLinks& links);
void BuildLosePanel(KO::Scripts::Ui::KoUi& ui, engine::UiNode& canvas);
void BuildWinPanel(KO::Scripts::Ui::KoUi& ui, engine::UiNode& canvas);
void BuildShopScreen(KO::Scripts::Ui::KoUi& ui, engine::UiNode& canvas);
void BuildHeroSelectScreen(KO::Scripts::Ui::KoUi& ui, engine::UiNode& canvas);
void BuildInventoryScreen(KO::Scripts::Ui::KoUi& ui, engine::UiNode& canvas);
void BuildNewChestPanel(KO::Scripts::Ui::KoUi& ui, engine::UiNode& canvas);
void BuildChestRewardsPanel(KO::Scripts::Ui::KoUi& ui, engine::UiNode& canvas);
// The card that names what a gold chest gave, over the reward stage during its show.
void BuildGoldChestCard(KO::Scripts::Ui::KoUi& ui, engine::UiNode& canvas);
void BuildFunctionalUnavailablePanel(KO::Scripts::Ui::KoUi& ui, engine::UiNode& canvas);
void BuildSettingsPanel(engine::UiNode& canvas, const ScreenLinks& links);
// The start splash and the level-loading cover, both in the splash colour.
void BuildLoadingCovers(KO::Scripts::Ui::KoUi& ui, engine::UiNode& canvas);

}  // namespace content::screens
