/*
 * Fills a hero cell from an inventory item and keeps it current. Setup stores the item, then
 * ShowName and Reload draw from that stored copy, so both can run again alone when the language or
 * the current hero changes.
 */
#include "game/ui/ko_select_hero_ui_scroll_cell.h"

#include "core/settings/vexa_strings.h"
#include "engine/render/texture2d.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ui/ko_player_select_button.h"

namespace KO::Scripts::Ui {

void KoSelectHeroUiScrollCell::Setup(const KoInventoryAndStatsManager::PlayerItem& item) {
  const std::string key = std::to_string(item.itemKey);
  if (!cellNamePrefix.empty()) GetSceneObject().SetName(cellNamePrefix + key);
  if (selectButton && !buttonNamePrefix.empty())
    selectButton->GetSceneObject().SetName(buttonNamePrefix + key);
  if (image) {
    // The icon falls back from the item's sprite to iconPicture, then to a plain colour. White
    // clears an earlier placeholder tint; a key outside iconColours leaves the colour as it was.
    auto sprite = item.Asset ? item.Asset->LoadSprite() : nullptr;
    if (!sprite && iconPicture) sprite = iconPicture(item.itemKey);
    image->texture = sprite;
    if (sprite) image->color = {1.f, 1.f, 1.f, 1.f};
    if (!sprite && item.itemKey >= 0 && item.itemKey < static_cast<int>(iconColours.size()))
      image->color = iconColours[static_cast<std::size_t>(item.itemKey)];
  }
  // Must come before the two calls below, which read asset and not item.
  asset = item;
  ShowName();
  Reload();
}

void KoSelectHeroUiScrollCell::ShowName() {
  if (nameText)
    nameText->text =
        asset.Asset ? VexaStrings::Translate(asset.Asset->name) : "Hero " + std::to_string(asset.itemKey);
}

void KoSelectHeroUiScrollCell::OnEnable() {
  engine::Ref<KoSelectHeroUiScrollCell> self(this);
  language_ = Vexa::VexaCore::Scripts::VexaUi::VexaLanguageListener([self] {
    if (self) self->ShowName();
  });
  // The language may have changed while the cell was disabled and had no listener.
  ShowName();
}

void KoSelectHeroUiScrollCell::OnDisable() {
  language_.Reset();
}

void KoSelectHeroUiScrollCell::Reload() {
  if (!selectButton) return;
  // Without an inventory no hero counts as current, so the button is shown.
  const bool current = KoInventoryAndStatsManager::HasInstance() &&
                       KoInventoryAndStatsManager::Instance()->PlayerCurrentHero.Value() == asset.itemKey;
  if (current) {
    selectButton->GetSceneObject().SetActive(false);
    return;
  }
  selectButton->Setup(asset);
  selectButton->GetSceneObject().SetActive(true);
}

}  // namespace KO::Scripts::Ui
