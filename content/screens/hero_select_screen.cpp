// Hero selection: one cell per hero with its select button (the digit is the hero key), and the
// way back. The list is filled from the inventory by its own component once that arrives; until
// then every cell stands as a placeholder and the select buttons do nothing.
#include <string>

#include "content/screens/screen_style.h"
#include "content/screens/screens.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/flow/ko_game_controller.h"
#include "game/ui/ko_ui.h"

namespace content::screens {

using engine::UiNode;

void BuildHeroSelectScreen(KO::Scripts::Ui::KoUi& ui, UiNode& canvas) {
  UiNode screen = FullPanel(canvas, "HeroSelectUi", kScreen);
  ui.heroSelectUi = &screen.Object();
  TopLabel(screen, "HeroSelectTitle", "Heroes", kTitleSize, 190);

  // Two columns of three below the title; the top bar stays over this screen.
  static const char* const kNames[] = {"Knight", "Ranger", "Monk", "Viking", "Rogue", "Paladin"};
  static const glm::vec4 kColours[] = {{0.75f, 0.78f, 0.85f, 1}, {0.35f, 0.65f, 0.3f, 1}, {0.95f, 0.6f, 0.2f, 1},
                                       {0.7f, 0.45f, 0.3f, 1},   {0.35f, 0.3f, 0.45f, 1}, {0.95f, 0.85f, 0.4f, 1}};
  for (int key = 0; key < 6; ++key) {
    const float x = key % 2 == 0 ? -165.f : 165.f;
    const float y = -300.f - (key / 2) * 250.f;
    const std::string digit = std::to_string(key);
    UiNode cell = screen.Panel("HeroCell" + digit, kCard).Anchors({0.5f, 1}, {0.5f, 1}).Pivot({0.5f, 1}).Size(310, 230).At(x, y);
    Icon(cell, "HeroCellIcon" + digit, kColours[key], 80).Anchors({0, 1}, {0, 1}).Pivot({0, 1}).At(20, -20);
    cell.Label("HeroCellName" + digit, kNames[key], 40, kInk)
        .Anchors({0, 1}, {1, 1})
        .Pivot({0, 1})
        .Size(-120, 80)
        .At(110, -20)
        .Align(engine::TextAlign::MiddleLeft);
    MakeButton(cell, "HeroSelectButton" + digit, "Select", kPositive, kWhite, {}, 270, 100)
        .Anchors({0.5f, 0}, {0.5f, 0})
        .Pivot({0.5f, 0})
        .At(0, 20);
  }
  MakeButton(screen, "HeroSelectCloseButton", "Back", kSecondary, kInk, CallController(&KoGameController::CloseSelectHero))
      .Anchors({0.5f, 0}, {0.5f, 0})
      .At(0, 130);
}

}  // namespace content::screens
