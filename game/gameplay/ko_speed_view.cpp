/*
 * Maps the hero's speed to a field of view through two linear ramps laid end to end, then moves
 * the camera part of the way there each frame.
 */
#include "game/gameplay/ko_speed_view.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/virtual_camera.h"
#include "engine/time/time.h"
#include "game/gameplay/ko_player_move.h"

float KoSpeedView::TargetFieldOfView(float speed) const {
  float extra = 0.f;
  // With the defaults, speed 26 is halfway up this ramp: 58 + 3 = 61 degrees.
  if (speed > baseSpeed && comboSpeed > baseSpeed)
    extra = comboWidening * std::min((speed - baseSpeed) / (comboSpeed - baseSpeed), 1.f);
  // Adds only the difference between the widenings, so the ramps join without a jump: speed 66
  // gives 58 + 6 + 3 = 67.
  if (speed > comboSpeed && boostSpeed > comboSpeed)
    extra +=
        (boostWidening - comboWidening) * std::min((speed - comboSpeed) / (boostSpeed - comboSpeed), 1.f);
  return baseFieldOfView + extra;
}

void KoSpeedView::OnUpdate() {
  if (!view || !mover) return;
  const float target = TargetFieldOfView(mover->speed);
  // The exponential keeps the easing independent of frame rate, and the share stays below 1, so
  // the view does not overshoot.
  const float share = 1.f - std::exp(-easing * engine::Time::deltaTime());
  view->fieldOfView += (target - view->fieldOfView) * share;
}
