// The pause panel: resume, settings and back to the lobby on a card over the dimmed level; resuming
// counts 3-2-1 over the frozen run first (KoResumeCountdown, built beside the panel so it shows
// once the panel has gone).
#include "content/screens/screen_style.h"
#include "content/screens/screens.h"
#include "engine/ui/text.h"
#include "game/flow/ko_game_controller.h"
#include "game/ui/ko_resume_countdown.h"
#include "game/ui/ko_ui.h"

namespace content::screens {

using engine::UiNode;

void BuildPausePanel(KO::Scripts::Ui::KoUi& ui, UiNode& canvas, const ScreenLinks& links) {
  FadedPanel faded = MakeFadedPanel(canvas, "Pause");
  UiNode holder = canvas.Empty("ResumeCountdown").Stretch();
  auto* countdown = holder.Object().AddComponent<KO::Scripts::Ui::KoResumeCountdown>();
  // Big digits with a soft shadow, readable over the sky and the track alike.
  UiNode digits = holder.Empty("ResumeCountdownText").Size(400, 300).Active(false);
  UiNode shadow = digits.Label("ResumeCountdownShadow", "3", 240.f, {0.f, 0.f, 0.f, 0.45f})
                      .Stretch()
                      .At(6, -6)
                      .Align(engine::TextAlign::MiddleCenter);
  UiNode face = digits.Label("ResumeCountdownDigits", "3", 240.f, kWhite)
                    .Stretch()
                    .Align(engine::TextAlign::MiddleCenter);
  countdown->digits = &digits.Object();
  countdown->texts = {face.Get<engine::Text>(), shadow.Get<engine::Text>()};
  *links.resumeCountdown = countdown;
  engine::Ref<KO::Scripts::Ui::KoResumeCountdown> resume = countdown;
  UiNode card = Card(faded.panel, "PauseCard", 580, 700, -40);
  TopLabel(card, "PauseTitle", Key{"pause.title"}, kTitleSize, 100);
  MakeButton(card, "PauseResumeButton", Key{"pause.resume"}, kPositive, kWhite, [resume] {
    if (resume) resume->Begin();
  }).At(0, 60);
  UiNode settings = MakeButton(card, "PauseSettingsButton", Key{"pause.settings"}, kSecondary, kInk,
                               SetActiveLater(links.settings, true))
                        .At(0, -90);
  AddGlyph(settings, IconArt::Settings, 72, false);
  MakeButton(card, "PauseLobbyButton", Key{"pause.lobby"}, kSecondary, kInk,
             CallController(&KoGameController::OpenLobby))
      .At(0, -240);

  ui.pauseLevelUi.background = &faded.background.Object();
  ui.pauseLevelUi.ui = &faded.panel.Rect();
}

}  // namespace content::screens
