/*
 * Translates the tutorial hint and button in place at start, using each text's current string as
 * the lookup key; continuing resumes the game first, then destroys the screen content and the
 * marker.
 */
#include "game/ui/ko_on_boarding.h"

#include "core/settings/vexa_strings.h"
#include "engine/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text.h"
#include "game/flow/ko_game_controller.h"

void KoOnBoarding::OnStart() {
  for (const engine::Ref<engine::SceneObject>& part : {textUI, continueCanvas}) {
    if (!part) continue;
    for (engine::Text* text : part->GetComponentsInChildren<engine::Text>(true))
      text->text = VexaStrings::Translate(text->text);
  }
}

void KoOnBoarding::ContinueGame() {
  KoGameController::Instance()->OffBoardByUser();
  if (onboardingObject) engine::Destroy(onboardingObject.Get());
  engine::Destroy(&GetSceneObject());
}
