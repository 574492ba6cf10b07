// The top bar: the gold and gems counters in two pills at the top left, each with its icon. The
// pause button of a level sits at the top right, so the bar leaves that corner free.
#include <string>

#include "content/screens/screen_style.h"
#include "content/screens/screens.h"
#include "engine/ui/image.h"
#include "game/ui/ko_counter_texts.h"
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
  Icon(pill, stem + "Icon", iconColour, 48).Anchors({0, 0.5f}, {0, 0.5f}).Pivot({0, 0.5f}).At(18, 0);
  UiNode text = pill.Label(textName, "0", kCounterSize, kWhite)
                    .Stretch()
                    .Align(engine::TextAlign::MiddleLeft);
  text.Rect().offsetMin.x = 80;
  text.Object().AddComponent<Counter>();
}

}  // namespace

void BuildTopBar(KO::Scripts::Ui::KoUi& ui, UiNode& canvas) {
  UiNode bar = canvas.Empty("TopBar").Stretch();
  ui.topPanelUI = &bar.Object();
  Pill<KO::Scripts::Ui::KoPlayerGoldText>(bar, "TopGold", "TopGoldText", kCoin, 20);
  Pill<KO::Scripts::Ui::KoPlayerGemsText>(bar, "TopGems", "TopGemsText", kGem, 266);
}

}  // namespace content::screens
