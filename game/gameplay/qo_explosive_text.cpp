/*
 * Sorts the object's own text into one of two slots at start, by the kind of canvas it sits on,
 * and then writes the same string to whichever slot is filled each frame.
 */
#include "game/gameplay/qo_explosive_text.h"

#include <string>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/prototype/game_manager.h"

namespace {

// A text stands in the scene when its root canvas is a world-space one.
bool StandsInTheScene(const engine::Text& label) {
  const auto* rect = label.GetComponent<engine::RectTransform>();
  // A text without a RectTransform falls back to the canvas found by searching its parents.
  const engine::Canvas* canvas = rect ? rect->RootCanvas() : label.GetComponentInParent<engine::Canvas>();
  return canvas != nullptr && canvas->renderMode == engine::RenderMode::WorldSpace;
}

}  // namespace

void QoExplosiveText::OnStart() {
  engine::Text* own = GetComponent<engine::Text>();
  const bool inScene = own != nullptr && StandsInTheScene(*own);
  text = inScene ? own : nullptr;
  // A text with no canvas lands here too, since only a world-space canvas counts as in the scene.
  textT = inScene ? nullptr : own;
}

void QoExplosiveText::OnUpdate() {
  GameManager* manager = GameManager::Instance();
  if (manager == nullptr) return;
  const std::string shown = kPrefix + std::to_string(manager->explosiveAmount);
  if (text) text->text = shown;
  if (textT) textT->text = shown;
}
