/*
 * Subscribes to the button at start and loads the next scene on a click.
 */
#include "game/gameplay/qo_win_next_button.h"

#include "engine/engine.h"
#include "engine/scene/scene_object.h"

void QoWinNextButton::OnStart() {
  button = GetComponent<engine::Button>();
  if (!button) return;
  // The listener may outlive this component, so it checks a Ref.
  engine::Ref<QoWinNextButton> self(this);
  button->AddListener([self] {
    if (self) self->NextLevel();
  });
}

void QoWinNextButton::NextLevel() {
  const int next = engine::Scenes::GetActive().BuildIndex() + 1;
  engine::Engine::Current().LoadSceneAsync(next, engine::LoadMode::Single);
}
