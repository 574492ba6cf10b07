#include "game/gameplay/ko_player_move.h"

#include <stdexcept>
#include <string>

#include "engine/scene/transform.h"
#include "engine/time/time.h"

void KoPlayerMove::OnUpdate() {
  switch (state) {
    case State::Idle:
      return;
    case State::Formward: {
      engine::Transform& t = GetTransform();
      t.Translate({0.f, 0.f, speed * engine::Time::deltaTime()}, engine::Space::Self);
      return;
    }
    case State::Rotate:
      // Corners are not part of the track yet; a turn in progress stands still.
      return;
  }
  throw std::out_of_range("KoPlayerMove.state holds " + std::to_string(static_cast<int>(state)) +
                          ", which is not a movement state");
}
