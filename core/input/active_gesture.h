#pragma once
// One pointer's gesture from contact to release: where and when it began, where it is now, how far
// it travelled and how straight its path is.
#include <glm/glm.hpp>

struct ActiveGesture {
  ActiveGesture(int inputId, glm::vec2 startPosition, double startTime);

  glm::vec2 StartPosition;
  double StartTime;
  glm::vec2 accumulatedNormalized{0.f};  // sum of the unit directions of every movement step
  glm::vec2 EndPosition;
  double EndTime;
  int InputId;
  glm::vec2 PreviousPosition{0.f};  // the position before the latest movement step
  int Samples = 1;                  // 1 + movement steps
  float SwipeDirectionSameness =
      1.f;                     // 1 for a straight path away from the start, 0 or less when it turns back
  float TravelDistance = 0.f;  // path length, pixels

  // A new sample: moves the end and updates travel and straightness (a sample without movement
  // only advances the end time).
  void SubmitPoint(glm::vec2 position, double time);
};
