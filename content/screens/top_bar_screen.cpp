// The top bar: the gold and gems counters in two pills at the top left, each with its icon. The
// pause button of a level sits at the top right, so the bar leaves that corner free.
#include <string>

#include "content/screens/screen_style.h"
#include "content/screens/screens.h"
#include "engine/scene/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ui/ko_counter_texts.h"
#include "game/ui/ko_strike_feedback.h"
#include "game/ui/ko_ui.h"

namespace content::screens {

using engine::UiNode;

namespace {

template <class Counter>
void Pill(UiNode& bar, const std::string& stem, const char* textName, glm::vec4 iconColour, float x) {
  UiNode pill = bar.Panel(stem + "Pill", {0.f, 0.f, 0.f, 0.35f})
                    .Anchors({0, 1}, {0, 1})
                    .Pivot({0, 1})
                    .Size(230, 84)
                    .At(x, -24);
  pill.Get<engine::Image>()->raycastTarget = false;
  RoundPill(pill);
  Icon(pill, stem + "Icon", iconColour, 48).Anchors({0, 0.5f}, {0, 0.5f}).Pivot({0, 0.5f}).At(18, 0);
  UiNode text =
      pill.Label(textName, "0", kCounterSize, kWhite).Stretch().Align(engine::TextAlign::MiddleLeft);
  text.Rect().offsetMin.x = 80;
  text.Object().AddComponent<Counter>();
}

// A strike's gold: labels that rise from the strike and coins that fly to the gold counter, over
// the bar (they land on its counter, and show while it does).
void StrikeFeedback(KO::Scripts::Ui::KoUi& ui, UiNode& bar) {
  constexpr int kPopups = 4, kCoins = 12;
  UiNode layer = bar.Empty("StrikeFeedback").Stretch();
  auto* feedback = layer.Object().AddComponent<KO::Scripts::Ui::KoStrikeFeedback>();
  for (int i = 0; i < kPopups; ++i) {
    UiNode label = layer.Label("StrikeGoldPopup" + std::to_string(i), "+0", 64, kCoin)
                       .Size(240, 90)
                       .Align(engine::TextAlign::MiddleCenter)
                       .Active(false);
    feedback->popups.push_back(label.Get<engine::Text>());
  }
  for (int i = 0; i < kCoins; ++i) {
    UiNode coin = Icon(layer, "StrikeCoin" + std::to_string(i), kCoin, 36).Active(false);
    feedback->coins.push_back(coin.Get<engine::Image>());
  }
  if (engine::Transform* pill = bar.Object().GetTransform().Find("TopGoldPill")) {
    if (engine::Transform* counter = pill->Find("TopGoldText"))
      feedback->goldCounter = counter->GetSceneObject().GetComponent<engine::Text>();
    if (engine::Transform* icon = pill->Find("TopGoldIcon"))
      feedback->goldTarget = icon->GetSceneObject().GetComponent<engine::RectTransform>();
  }
  feedback->SetEnabled(false);  // nothing moves until the first strike
  ui.strikeFeedback = feedback;
}

}  // namespace

void BuildTopBar(KO::Scripts::Ui::KoUi& ui, UiNode& canvas) {
  UiNode bar = canvas.Empty("TopBar").Stretch();
  ui.topPanelUI = &bar.Object();
  Pill<KO::Scripts::Ui::KoPlayerGoldText>(bar, "TopGold", "TopGoldText", kCoin, 20);
  Pill<KO::Scripts::Ui::KoPlayerGemsText>(bar, "TopGems", "TopGemsText", kGem, 266);
  StrikeFeedback(ui, bar);
}

}  // namespace content::screens
