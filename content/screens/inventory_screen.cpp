// The inventory: the unopened chests of each kind with their counts, a button to open one of each
// kind, and the way back. Opening arrives with the chests' own components; until then the open
// buttons do nothing.
#include "content/screens/screen_style.h"
#include "content/screens/screens.h"
#include "engine/ui/text.h"
#include "game/flow/ko_game_controller.h"
#include "game/ui/ko_counter_texts.h"
#include "game/ui/ko_ui.h"

namespace content::screens {

using engine::UiNode;

namespace {

template <class Counter>
void ChestRow(UiNode& screen, const std::string& stem, const char* title, const char* buttonName, glm::vec4 colour,
              float y) {
  UiNode row = screen.Panel(stem + "Row", kCard).Anchors({0.5f, 1}, {0.5f, 1}).Pivot({0.5f, 1}).Size(640, 200).At(0, y);
  Icon(row, stem + "Icon", colour, 96).Anchors({0, 0.5f}, {0, 0.5f}).Pivot({0, 0.5f}).At(24, 0);
  row.Label(stem + "Title", title, 40, kInk)
      .Anchors({0, 0.5f}, {0, 0.5f})
      .Pivot({0, 0})
      .Size(260, 56)
      .At(140, 4)
      .Align(engine::TextAlign::MiddleLeft);
  UiNode count = row.Label(stem + "CountText", "0", kCounterSize, kInk)
                     .Anchors({0, 0.5f}, {0, 0.5f})
                     .Pivot({0, 1})
                     .Size(260, 60)
                     .At(140, -4)
                     .Align(engine::TextAlign::MiddleLeft);
  count.Object().AddComponent<Counter>();
  MakeButton(row, buttonName, "Open", kPositive, kWhite, {}, 200, 120)
      .Anchors({1, 0.5f}, {1, 0.5f})
      .Pivot({1, 0.5f})
      .At(-24, 0);
}

}  // namespace

void BuildInventoryScreen(KO::Scripts::Ui::KoUi& ui, UiNode& canvas) {
  UiNode screen = FullPanel(canvas, "InventoryUi", kScreen);
  ui.inventoryUi = &screen.Object();
  TopLabel(screen, "InventoryTitle", "Chests", kTitleSize, 190);
  ChestRow<KO::Scripts::Ui::KoChestNormal>(screen, "InventoryNormalChest", "Chest", "InventoryOpenNormalChestButton",
                                           kPrimary, -300);
  ChestRow<KO::Scripts::Ui::KoChestGold>(screen, "InventoryGoldChest", "Gold chest", "InventoryOpenGoldChestButton",
                                         kCoin, -530);
  MakeButton(screen, "InventoryCloseButton", "Back", kSecondary, kInk, CallController(&KoGameController::CloseInventory))
      .Anchors({0.5f, 0}, {0.5f, 0})
      .At(0, 130);
}

}  // namespace content::screens
