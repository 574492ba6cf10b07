// The notice for an offer that is not available yet.
#include "content/screens/screen_style.h"
#include "content/screens/screens.h"
#include "engine/ui/text.h"
#include "game/ui/ko_ui.h"

namespace content::screens {

using engine::UiNode;

// The root's object goes into `ui`, so switching that one object shows or hides the dim, card,
// texts and button together.
void BuildFunctionalUnavailablePanel(KO::Scripts::Ui::KoUi& ui, UiNode& canvas) {
  UiNode root = FullPanel(canvas, "FunctionalUnavailableUi", kDim);
  ui.functionalUnavailableUi = &root.Object();
  UiNode card = Card(root, "UnavailableCard", 580, 520);
  TopLabel(card, "UnavailableTitle", Key{"unavailable.title"}, kTitleSize, 100);
  Localize(card.Label("UnavailableText", "", 40, kInk)
               .Size(480, 140)
               .At(0, 10)
               .Align(engine::TextAlign::MiddleCenter),
           Key{"unavailable.text"});
  // The button closes through the KoUi method instead of touching these nodes, so KoUi stays the
  // one place that decides what closing the notice involves.
  MakeButton(card, "UnavailableOkButton", Key{"unavailable.ok"}, kPositive, kWhite,
             CallUi(&KO::Scripts::Ui::KoUi::CloseFunctionalUnavailable))
      .At(0, -160);
}

}  // namespace content::screens
