#pragma once
// What the gesture events report. Built from a gesture at the moment of the event.
#include <glm/glm.hpp>

struct ActiveGesture;

struct SwipeInput {
  int InputId = 0;
  glm::vec2 StartPosition{0.f};  // pixels
  glm::vec2 PreviousPosition{0.f};
  glm::vec2 EndPosition{0.f};
  glm::vec2 SwipeDirection{0.f};          // unit, start to end; (0, 0) before any movement
  glm::vec2 SwipeDirectionRightTop{0.f};  // its right (x) and up (y) parts
  float SwipeVelocity = 0.f;              // pixels per second along the path; 0 for no duration
  float TravelDistance = 0.f;             // pixels
  double SwipeDuration = 0;               // seconds
  float SwipeSameness = 0.f;              // the gesture's straightness
  bool IsPointerOverGameObject = false;   // the pointer is over a UI element now

  static SwipeInput From(const ActiveGesture& gesture);
};

struct TapInput {
  glm::vec2 PressPosition{0.f};
  glm::vec2 ReleasePosition{0.f};
  double TapDuration = 0;  // seconds
  float TapDrift = 0.f;    // pixels travelled
  double TimeStamp = 0;    // the release time
  bool IsPointerOverGameObject = false;

  static TapInput From(const ActiveGesture& gesture);
};
