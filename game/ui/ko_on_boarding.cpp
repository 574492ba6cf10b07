/*
 * Ends a tutorial stop: the game controller is told first, then the screen content and this
 * component's own object are destroyed.
 */
#include "game/ui/ko_on_boarding.h"

#include "engine/engine.h"
#include "engine/scene/scene_object.h"
#include "game/flow/ko_game_controller.h"

void KoOnBoarding::ContinueGame() {
  KoGameController::Instance()->OffBoardByUser();
  if (onboardingObject) engine::Destroy(onboardingObject.Get());
  engine::Destroy(&GetSceneObject());
}
