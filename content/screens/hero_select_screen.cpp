// Hero selection: a grid of cells, one per owned hero in key order (the cell and its select button
// are named after the hero key: "HeroCell3", "HeroSelectButton3"), each with the hero's icon and
// name; the current hero's cell has no select button. The list follows the inventory by itself.
#include <memory>
#include <string>

#include "content/player/box_figure.h"
#include "content/screens/hero_portraits.h"
#include "content/screens/screen_style.h"
#include "content/screens/screens.h"
#include "engine/render/color.h"
#include "engine/scene/template.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_list.h"
#include "engine/ui/text.h"
#include "game/flow/ko_game_controller.h"
#include "game/ui/ko_player_select_button.h"
#include "game/ui/ko_select_hero_ui_content.h"
#include "game/ui/ko_select_hero_ui_scroll_cell.h"
#include "game/ui/ko_ui.h"

namespace content::screens {

using engine::UiNode;

namespace {

constexpr float kCellWidth = 310.f;
constexpr float kCellHeight = 250.f;

// One cell: the card, the icon at the top left, the name beside it, the select button below.
void BuildCell(engine::SceneObject& root) {
  UiNode cell(&root);
  cell.Object().AddComponent<engine::Image>()->color = kCard;
  cell.Size(kCellWidth, kCellHeight);
  auto* component = cell.Object().AddComponent<KO::Scripts::Ui::KoSelectHeroUiScrollCell>();
  component->cellNamePrefix = "HeroCell";
  component->buttonNamePrefix = "HeroSelectButton";
  for (int key = 0; key < 6; ++key) {
    const engine::Color c = HeroColor(key);
    component->iconColours.push_back({c.r, c.g, c.b, 1.f});
  }
  component->iconPicture = HeroPortrait;
  UiNode icon = Icon(cell, "HeroCellIcon", kSecondary, 90).Anchors({0, 1}, {0, 1}).Pivot({0, 1}).At(20, -20);
  component->image = icon.Get<engine::Image>();
  UiNode name = cell.Label("HeroCellName", "", 40, kInk)
                    .Anchors({0, 1}, {1, 1})
                    .Pivot({0, 1})
                    .Size(-130, 90)
                    .At(122, -20)
                    .Align(engine::TextAlign::MiddleLeft);
  component->nameText = name.Get<engine::Text>();
  // Behind the select button: seen only on the current hero's cell, which has no button.
  Localize(cell.Label("HeroCellPlaying", "", 40, kPositive * glm::vec4(0.7f, 0.7f, 0.7f, 1.f))
               .Anchors({0.5f, 0}, {0.5f, 0})
               .Pivot({0.5f, 0})
               .Size(270, 100)
               .At(0, 22)
               .Align(engine::TextAlign::MiddleCenter),
           Key{"heroes.playing"});
  UiNode button = MakeButton(cell, "HeroSelectButton", Key{"heroes.select"}, kPositive, kWhite, {}, 270, 100)
                      .Anchors({0.5f, 0}, {0.5f, 0})
                      .Pivot({0.5f, 0})
                      .At(0, 22);
  auto* select = button.Object().AddComponent<KO::Scripts::Ui::KoPlayerSelectButton>();
  component->selectButton = select;
  engine::Ref<KO::Scripts::Ui::KoPlayerSelectButton> pressed(select);
  button.OnClick([pressed] {
    if (pressed) pressed->Click();
  });
}

}  // namespace

void BuildHeroSelectScreen(KO::Scripts::Ui::KoUi& ui, UiNode& canvas) {
  UiNode screen = FullPanel(canvas, "HeroSelectUi", kScreen);
  ui.heroSelectUi = &screen.Object();
  TopLabel(screen, "HeroSelectTitle", Key{"heroes.title"}, kTitleSize, 190);

  // Two columns below the title, above the way back; the top bar stays over this screen.
  UiNode list = screen.ScrollList("HeroList", engine::ScrollLayout::Grid).Stretch();
  list.Rect().offsetMax.y = -270;
  list.Rect().offsetMin.y = 230;
  auto* scroll = list.Get<engine::ScrollList>();
  scroll->cellSize = {kCellWidth, kCellHeight};
  scroll->columns = 2;
  scroll->spacing = 24.f;
  scroll->padding = {37.f, 37.f, 10.f, 10.f};
  if (auto* back = list.Get<engine::Image>()) back->color = {1, 1, 1, 0};
  auto* content = list.Content().Object().AddComponent<KoSelectHeroUiContent>();
  content->cellPrefab = std::make_shared<engine::Template>("HeroSelectCell", &BuildCell);

  MakeButton(screen, "HeroSelectCloseButton", Key{"heroes.back"}, kSecondary, kInk,
             CallController(&KoGameController::CloseSelectHero))
      .Anchors({0.5f, 0}, {0.5f, 0})
      .At(0, 130);
}

}  // namespace content::screens
