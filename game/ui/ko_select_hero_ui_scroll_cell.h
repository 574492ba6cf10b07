#pragma once
// One cell of the hero selection list: the owned hero's icon and name, and a select button that is
// hidden while that hero is the current one.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/ui/vexa_localized_text.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "game/economy/ko_inventory_and_stats_manager.h"

namespace engine {
class Image;
class Texture2D;
class Text;
}  // namespace engine

namespace KO::Scripts::Ui {

class KoPlayerSelectButton;

class KoSelectHeroUiScrollCell : public engine::Component {
 public:
  engine::Ref<engine::Image> image;                // the hero's icon
  engine::Ref<KoPlayerSelectButton> selectButton;  // the cell's select button
  KoInventoryAndStatsManager::PlayerItem asset;    // the owned hero the cell stands for
  engine::Ref<engine::Text> nameText;              // the hero's name; may be unset
  // Object names given on Setup, followed by the hero key, so controls are found by name
  // ("HeroCell3", "HeroSelectButton3"); empty keeps the template's names.
  std::string cellNamePrefix;
  std::string buttonNamePrefix;
  // The icon's colour by hero key while the hero's sprite is not there (the template's colour
  // for keys beyond the list).
  std::vector<glm::vec4> iconColours;
  // A picture by hero key for a hero with no sprite (a portrait rendered from its model), tried
  // before the colours; may be unset, and may give null.
  std::function<std::shared_ptr<engine::Texture2D>(int heroKey)> iconPicture;

  void Setup(const KoInventoryAndStatsManager::PlayerItem& item);
  // Hides the select button while the cell's hero is current; otherwise arms and shows it.
  void Reload();

 protected:
  void OnEnable() override;  // the name follows the language while the cell is shown
  void OnDisable() override;

 private:
  void ShowName();
  Vexa::VexaCore::Scripts::VexaUi::VexaLanguageListener language_;
};

}  // namespace KO::Scripts::Ui
