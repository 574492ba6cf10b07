/*
 * Copies the manager's explosive count into the text each frame, whether or not it changed.
 */
#include "game/gameplay/qo_dynamite_counter.h"

#include <string>

#include "engine/ui/text.h"
#include "game/prototype/game_manager.h"

void QoDynamiteCounter::OnUpdate() {
  GameManager* manager = GameManager::Instance();
  if (manager == nullptr || !textCounter) return;
  textCounter->text = std::to_string(manager->explosiveAmount);
}
