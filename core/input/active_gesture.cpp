/*
 * Folds pointer samples into running totals, so travel and straightness are updated without
 * storing the path.
 */
#include "core/input/active_gesture.h"

#include "core/input/helpers.h"

ActiveGesture::ActiveGesture(int inputId, glm::vec2 startPosition, double startTime)
    : StartPosition(startPosition),
      StartTime(startTime),
      EndPosition(startPosition),
      EndTime(startTime),
      InputId(inputId) {}

void ActiveGesture::SubmitPoint(glm::vec2 position, double time) {
  const glm::vec2 step = position - EndPosition;
  const float distance = glm::length(step);
  EndTime = time;
  if (Helpers::Approximately(distance, 0.f)) return;
  const glm::vec2 direction = step / distance;
  ++Samples;
  const glm::vec2 fromStart = Helpers::Normalized(position - StartPosition);
  PreviousPosition = EndPosition;
  EndPosition = position;
  accumulatedNormalized += direction;
  // Mean step direction projected on the overall direction: steps (3, 0) then (0, 4) give (0.6,
  // 0.8) · (0.5, 0.5) = 0.7. Samples is at least 2 here.
  SwipeDirectionSameness = glm::dot(fromStart, accumulatedNormalized / static_cast<float>(Samples - 1));
  TravelDistance += distance;
}
