// The shop: the chest offers and the way back. The offers' purchases arrive with the shop's own
// components; for now the offer buttons only show what they sell.
#include "content/screens/screen_style.h"
#include "content/screens/screens.h"
#include "engine/ui/text.h"
#include "game/flow/ko_game_controller.h"
#include "game/ui/ko_ui.h"

namespace content::screens {

using engine::UiNode;

void BuildShopScreen(KO::Scripts::Ui::KoUi& ui, UiNode& canvas) {
  UiNode shop = FullPanel(canvas, "ShopUi", kScreen);
  ui.shopUi = &shop.Object();
  TopLabel(shop, "ShopTitle", "Shop", kTitleSize, 130);

  struct Offer {
    const char* name;
    const char* label;
    glm::vec4 colour;
  };
  const Offer offers[] = {
      {"ShopNormalChestButton", "Chest  150 gold", kPrimary},
      {"ShopNormalChest3Button", "3 chests  400 gold", kPrimary},
      {"ShopGoldChestButton", "Gold chest  30 gems", kGem},
      {"ShopSpecialOfferButton", "Special offer", kPositive},
  };
  for (int i = 0; i < 4; ++i) {
    MakeButton(shop, offers[i].name, offers[i].label, offers[i].colour, i == 2 || i == 3 ? kWhite : kInk, {}, 600, 130)
        .Anchors({0.5f, 1}, {0.5f, 1})
        .At(0, -300 - i * 160.f);
  }
  MakeButton(shop, "ShopCloseButton", "Back", kSecondary, kInk, CallController(&KoGameController::CloseShopUi))
      .Anchors({0.5f, 0}, {0.5f, 0})
      .At(0, 130);
}

}  // namespace content::screens
