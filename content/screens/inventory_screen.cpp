// The inventory: the owned weapons (the one in hand marked), the unopened chests of each kind with
// their counts and a button that opens the new-chest panel for one chest of that kind (not
// pressable while there is none), and the way back.
#include <string>

#include "content/screens/screen_style.h"
#include "content/screens/screens.h"
#include "core/settings/vexa_strings.h"
#include "core/ui/vexa_localized_text.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/economy/ko_inventory_and_stats_manager.h"
#include "game/flow/ko_game_controller.h"
#include "game/ui/ko_counter_texts.h"
#include "game/ui/ko_ui.h"

namespace content::screens {

using engine::UiNode;
using KO::Scripts::KoInventoryAndStatsManager;

namespace {

// The owned weapons as one line of names, the current one marked, following the inventory.
class OwnedWeaponsText : public engine::Component {
 protected:
  // Subscribes one function to the weapon list, the weapon in hand and the language, so a change
  // in any of them rebuilds the whole line. Without a text or an inventory the component does
  // nothing.
  void OnStart() override {
    auto* text = GetComponent<engine::Text>();
    if (text == nullptr || !KoInventoryAndStatsManager::HasInstance()) return;
    KoInventoryAndStatsManager* inventory = KoInventoryAndStatsManager::Instance();
    engine::Ref<engine::Text> label(text);
    // The argument is ignored and both values are read afresh from the inventory, which lets the
    // same lambda serve subscriptions of different types. With no weapons the text becomes empty.
    auto show = [label, inventory](const auto&) {
      if (!label) return;
      std::string line;
      for (const KoInventoryAndStatsManager::PlayerItem& weapon : inventory->PlayerWeapons.Value()) {
        // A weapon without an asset has no name to translate, so its key is shown, such as "Weapon
        // 7".
        const std::string name = weapon.Asset ? VexaStrings::Translate(weapon.Asset->name)
                                              : "Weapon " + std::to_string(weapon.itemKey);
        // The separator goes before each name but the first, so nothing trails at the end.
        if (!line.empty()) line += ", ";
        line += weapon.itemKey == inventory->PlayerCurrentHeroWeapon.Value()
                    ? VexaStrings::Format("inventory.in_hand", name)
                    : name;
      }
      label->text = line;
    };
    engine::Ref<engine::Component> self(this);
    inventory->PlayerWeapons.Subscribe(self, show);
    inventory->PlayerCurrentHeroWeapon.Subscribe(self, show);
    // `show` holds a plain pointer to the inventory, so the instance is checked before it is used
    // on a language change. The 0 is just a filler for the ignored argument.
    language_ = Vexa::VexaCore::Scripts::VexaUi::VexaLanguageListener([show] {
      if (KoInventoryAndStatsManager::HasInstance()) show(0);
    });
  }

 private:
  // Kept as a member so that the listener lives as long as this component.
  Vexa::VexaCore::Scripts::VexaUi::VexaLanguageListener language_;
};

// The open button of one chest kind: pressable while there is a chest of that kind.
class ChestOpenButton : public engine::Component {
 public:
  // Chooses which counter OnStart subscribes to, so it has to be set before the component starts;
  // a later change has no effect.
  bool gold = false;

 protected:
  void OnStart() override {
    auto* button = GetComponent<engine::Button>();
    if (button == nullptr || !KoInventoryAndStatsManager::HasInstance()) return;
    KoInventoryAndStatsManager* inventory = KoInventoryAndStatsManager::Instance();
    engine::Ref<engine::Button> ref(button);
    (gold ? inventory->ChestGold : inventory->ChestNormal)
        .Subscribe(engine::Ref<engine::Component>(this), [ref](const std::int32_t& count) {
          // The button may be gone when the count changes, hence the test of the reference.
          if (ref) ref->interactable = count > 0;
        });
  }
};

// Builds one row for a chest kind. `Counter` is the component put on the count label, `stem`
// begins the names of the row's objects, and `gold` selects the icon, the chest that is opened and
// the count the button follows. These must agree, as nothing here checks that `Counter` matches
// `gold`. `y` is measured from the top of the screen, negative downwards.
template <class Counter>
void ChestRow(UiNode& screen, const std::string& stem, Key title, const char* buttonName, bool gold,
              float y) {
  UiNode row = screen.Panel(stem + "Row", kCard)
                   .Anchors({0.5f, 1}, {0.5f, 1})
                   .Pivot({0.5f, 1})
                   .Size(640, 200)
                   .At(0, y);
  RoundCard(row);
  Icon(row, stem + "Icon", gold ? IconArt::GoldChest : IconArt::Chest, 96)
      .Anchors({0, 0.5f}, {0, 0.5f})
      .Pivot({0, 0.5f})
      .At(24, 0);
  // The title stands on the row's middle line and the count hangs below it, each 4 units away.
  // Both start at x = 140, which is 20 past the icon's right edge (24 + 96).
  Localize(row.Label(stem + "Title", "", 40, kInk)
               .Anchors({0, 0.5f}, {0, 0.5f})
               .Pivot({0, 0})
               .Size(260, 56)
               .At(140, 4)
               .Align(engine::TextAlign::MiddleLeft),
           title);
  UiNode count = row.Label(stem + "CountText", "0", kCounterSize, kInk)
                     .Anchors({0, 0.5f}, {0, 0.5f})
                     .Pivot({0, 1})
                     .Size(260, 60)
                     .At(140, -4)
                     .Align(engine::TextAlign::MiddleLeft);
  count.Object().AddComponent<Counter>();
  // The press looks up the screen root at that moment and does nothing if there is none; otherwise
  // it asks for one chest of this row's kind.
  UiNode open = MakeButton(
                    row, buttonName, Key{"inventory.open"}, kPositive, kWhite,
                    [gold] {
                      if (KO::Scripts::Ui::KoUi::HasInstance())
                        KO::Scripts::Ui::KoUi::Instance()->OpenShowNewChest(gold, 1);
                    },
                    200, 120)
                    .Anchors({1, 0.5f}, {1, 0.5f})
                    .Pivot({1, 0.5f})
                    .At(-24, 0);
  open.Object().AddComponent<ChestOpenButton>()->gold = gold;
}

}  // namespace

// Lays the screen out from the top: title, weapons card, two chest rows, with the way back at the
// bottom. The panel is stored in `ui` so the screen root can reach it.
void BuildInventoryScreen(KO::Scripts::Ui::KoUi& ui, UiNode& canvas) {
  UiNode screen = FullPanel(canvas, "InventoryUi", kScreen);
  ui.inventoryUi = &screen.Object();
  TopLabel(screen, "InventoryTitle", Key{"inventory.title"}, kTitleSize, 190);

  UiNode weapons = screen.Panel("InventoryWeaponsRow", kCard)
                       .Anchors({0.5f, 1}, {0.5f, 1})
                       .Pivot({0.5f, 1})
                       .Size(640, 220)
                       .At(0, -280);
  RoundCard(weapons);
  Localize(weapons.Label("InventoryWeaponsTitle", "", 40, kInk)
               .Anchors({0, 1}, {1, 1})
               .Pivot({0.5f, 1})
               .Size(-48, 60)
               .At(0, -16)
               .Align(engine::TextAlign::MiddleLeft),
           Key{"inventory.weapons"});
  UiNode owned =
      weapons.Label("InventoryWeaponsText", "", 36, kInk).Stretch().Align(engine::TextAlign::UpperLeft);
  // Insets the stretched text inside the card. The 84 at the top clears the title, which ends 16 +
  // 60 = 76 below the card's edge, and leaves a text area of 592 by 120.
  owned.Rect().offsetMin = {24, 16};
  owned.Rect().offsetMax = {-24, -84};
  owned.Object().AddComponent<OwnedWeaponsText>();

  // The rows are placed by hand with gaps of 30: the weapons card ends at -500, this row spans
  // -530 to -730, and the gold one starts at -760. Changing a height means moving what lies below
  // it.
  ChestRow<KO::Scripts::Ui::KoChestNormal>(screen, "InventoryNormalChest", Key{"inventory.chests"},
                                           "InventoryOpenNormalChestButton", false, -530);
  ChestRow<KO::Scripts::Ui::KoChestGold>(screen, "InventoryGoldChest", Key{"inventory.gold_chests"},
                                         "InventoryOpenGoldChestButton", true, -760);
  MakeButton(screen, "InventoryCloseButton", Key{"inventory.back"}, kSecondary, kInk,
             CallController(&KoGameController::CloseInventory))
      .Anchors({0.5f, 0}, {0.5f, 0})
      .At(0, 130);
}

}  // namespace content::screens
