/*
 * Turns the object about its own axis by a frame-time step: 5 degrees at smooth 1 and 1/60 s.
 */
#include "game/gameplay/qo_rotate_wheel.h"

#include "engine/scene/transform.h"
#include "engine/time/time.h"

void QoRotateWheel::OnUpdate() {
  engine::Transform& t = GetTransform();
  const glm::vec3 axis = rotateFromY ? t.Up() : t.Right();
  t.RotateAround(t.Position(), axis, engine::Time::deltaTime() * smooth * 300.f);
}
